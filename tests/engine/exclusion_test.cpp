// The exclusion patterns, one character rule at a time: what a pattern
// matches of a name or of a path from the top. How they leave entries out of
// a real listing is tested on a tree (tests/cli).

#include "engine/exclusion.h"

#include "case_name.h"

#include <gtest/gtest.h>

namespace {

using test_support::PrintTo;

struct MatchCase {
    const char* what;
    std::string_view pattern;
    std::string_view text;
    bool path;
    bool matched;
};

const MatchCase kMatchCases[] = {
    {"star matches any run", "*.jpg", "ferias.jpg", false, true},
    {"star matches nothing", "a*", "a", false, true},
    {"star matches a leading dot", "*rc", ".bashrc", false, true},
    {"question mark matches a leading dot", "?git", ".git", false, true},
    {"literal needs the whole name", "cache", "cache2", false, false},
    {"matching is case sensitive", "Thumbs.db", "thumbs.db", false, false},
    {"question mark is one two byte character", "F?rias", "F\xC3\xA9rias", false, true},
    {"question mark is one four byte character", "?", "\xF0\x9F\x93\xB7", false, true},
    {"two question marks are not one character", "??", "\xC3\xA9", false, false},
    {"question mark is one lone byte", "F?rias", "F\xE9rias", false, true},
    {"a lone byte is not its code point", "F\xC3\xA9rias", "F\xE9rias", false, false},
    {"no normalisation composed against decomposed", "F\xC3\xA9rias", "Fe\xCC\x81rias", false, false},
    {"star backs up by characters", "*?\xC3\xA9", "x\xC3\xA9", false, true},
    {"set", "[abc]x", "bx", false, true},
    {"set misses", "[abc]x", "dx", false, false},
    {"negated set", "[!abc]x", "dx", false, true},
    {"caret negates too", "[^abc]x", "ax", false, false},
    {"range", "v[0-9]", "v7", false, true},
    {"range of code points", "[\xC3\xA0-\xC3\xBF]", "\xC3\xA9", false, true},
    {"range of code points misses", "[\xC3\xA0-\xC3\xBF]", "e", false, false},
    {"bracket first in set is literal", "[]]", "]", false, true},
    {"class", "[[:digit:]]*", "2005", false, true},
    {"class misses", "[[:digit:]]*", "Fotos", false, false},
    {"unclosed bracket is literal", "[ab", "[ab", false, true},
    {"escaped star is literal", "a\\*", "a*", false, true},
    {"escaped star is not a wildcard", "a\\*", "ab", false, false},
    {"escaped bracket is literal", "\\[1\\]", "[1]", false, true},
    {"trailing backslash is literal", "a\\", "a\\", false, true},
    {"many stars do not blow up",
     "*a*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false, false},
    {"path anchored at the top", "Fotos/cache", "Fotos/cache", true, true},
    {"path not found deeper", "Fotos/cache", "x/Fotos/cache", true, false},
    {"path star within one step", "Fotos/*/cache", "Fotos/2005/cache", true, true},
    {"path star does not cross a slash", "Fotos/*", "Fotos/2005/cache", true, false},
    {"path question mark does not match a slash", "a?b", "a/b", true, false},
    {"path set does not match a slash", "a[/]b", "a/b", true, false},
    {"path needs as many steps", "Fotos/*/*", "Fotos/2005", true, false},
    {"escaped slash separates", "Fotos\\/2005", "Fotos/2005", true, true},
};

class Match : public testing::TestWithParam<MatchCase> {};

TEST_P(Match, AsTheShellReadsIt)
{
    const MatchCase& c = GetParam();
    EXPECT_EQ(exclusion::matches(c.pattern, c.text, c.path), c.matched);
}

INSTANTIATE_TEST_SUITE_P(Cases, Match, testing::ValuesIn(kMatchCases), test_support::ByDescription());

struct RuleCase {
    const char* what;
    std::string_view pattern;
    std::string_view folder;
    std::string_view name;
    bool isFolder;
    bool leftOut;
};

const RuleCase kRuleCases[] = {
    {"name pattern at any depth", "cache", "a/b", "cache", true, true},
    {"name pattern on files too", "*.tmp", "a", "x.tmp", false, true},
    {"path pattern from the top", "a/cache", "a", "cache", true, true},
    {"path pattern not below the top", "a/cache", "b/a", "cache", true, false},
    {"leading slash anchors a name", "/cache", "", "cache", true, true},
    {"leading slash not deeper", "/cache", "a", "cache", true, false},
    {"trailing slash folders only", "a/cache/", "a", "cache", true, true},
    {"trailing slash leaves files", "a/cache/", "a", "cache", false, false},
    {"the parent entry is never left out", "*", "a", "..", true, false},
    {"star leaves out every other entry", "*", "a", "x", false, true},
};

class Rule : public testing::TestWithParam<RuleCase> {};

TEST_P(Rule, LeavesOutWhatThePatternNames)
{
    const RuleCase& c = GetParam();
    exclusion::Rules rules;
    std::string error;
    ASSERT_TRUE(rules.addPattern(c.pattern, error)) << error;
    EXPECT_EQ(rules.leavesOut(c.folder, c.name, c.isFolder), c.leftOut);
}

INSTANTIATE_TEST_SUITE_P(Cases, Rule, testing::ValuesIn(kRuleCases), test_support::ByDescription());

TEST(Rules, RefuseAnEmptyPatternAndOneThatIsOnlySlashes)
{
    for (const std::string_view pattern : {"", "/", "//"}) {
        exclusion::Rules rules;
        std::string error;
        EXPECT_FALSE(rules.addPattern(pattern, error)) << pattern;
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(rules.empty());
    }
}

TEST(Rules, SystemNamesIgnoreCaseAtAnyDepthAndNothingElse)
{
    exclusion::Rules rules;
    rules.addSystemNames();
    EXPECT_FALSE(rules.needsPath());
    for (const std::string_view name : exclusion::systemNames())
        EXPECT_TRUE(rules.leavesOut("a/b", name == ".Trash-*" ? ".Trash-1000" : name, true)) << name;
    for (const std::string_view name : {"$recycle.bin", "SYSTEM VOLUME INFORMATION", ".trash-0",
                                        "THUMBS.DB", "Desktop.ini", "@EADIR"})
        EXPECT_TRUE(rules.leavesOut("", name, false)) << name;
    for (const std::string_view name : {"Trash-1000", "Thumbs.db.bak", "lost", "snapshot", "eaDir"})
        EXPECT_FALSE(rules.leavesOut("", name, true)) << name;
}

} // namespace
