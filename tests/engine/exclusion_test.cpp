// The exclusion patterns, one character rule at a time: what a pattern
// matches of a name or of a path from the top; and what the walk counts and
// reads when entries are left out. What a listing leaves out of its pages,
// search data and exports is tested on a tree (tests/cli).

#include "engine/exclusion.h"

#include "engine/Dirlist.h"
#include "engine/generate_observer.h"
#include "engine/listing.h"
#include "case_name.h"
#include "page_resources.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

namespace {

using test_support::PrintTo;

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

// One call of exclusion::matches and its expected answer. With path set, the text is a path from
// the top and a slash separates steps; without it, the text is a single name.
struct MatchCase {
    const char* what;
    std::string_view pattern;
    std::string_view text;
    bool path;
    bool matched;
};

// Characters are counted as UTF-8 reads them, and a byte that fits no sequence counts as one: "?"
// takes the two bytes C3 A9 together, and also a lone E9. The two are still different characters,
// so neither matches the other. The surrogate row splits its literal before "b" because a hex
// escape runs on through every hex digit, and "\x80b" would be read as one escape. In path rows a
// set may hold a slash but does not match one: "[!/]x" matches "ax", while "a[/]b" does not match
// "a/b".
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
    // A Windows name's lone surrogate, as its WTF-8 holds it, is one
    // character; elsewhere those are three bytes that are not UTF-8.
    {"a lone surrogate is one character on Windows", "a?b", "a\xED\xA0\x80" "b", false, kWindows},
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
    {"path set may hold a slash", "[!/]x", "ax", true, true},
};

// Empty because the rows carry all the data; GoogleTest makes one test of each row, so a failing
// pattern does not hide the others.
class Match : public testing::TestWithParam<MatchCase> {};

TEST_P(Match, AsTheShellReadsIt)
{
    const MatchCase& c = GetParam();
    EXPECT_EQ(exclusion::matches(c.pattern, c.text, c.path), c.matched);
}

INSTANTIATE_TEST_SUITE_P(Cases, Match, testing::ValuesIn(kMatchCases), test_support::ByDescription());

// One entry put to a single pattern. The folder is the path from the top to the folder holding the
// entry, without slashes at its ends, and is empty for the top itself.
struct RuleCase {
    const char* what;
    std::string_view pattern;
    std::string_view folder;
    std::string_view name;
    bool isFolder;
    bool leftOut;
};

// A pattern without a slash is tried on the name alone, so "cache" hits at any depth. One with a
// slash in front or inside is tried on the whole path: "a/cache" hits folder "a" with name
// "cache", but not folder "b/a", whose path is "b/a/cache". A slash at the end limits the pattern
// to folders. The entry ".." stays even under "*", which keeps the way back in the pages.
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
    // Stops here if the pattern is refused. Otherwise the rules would be empty, and the rows that
    // expect an entry to stay would pass without testing anything.
    ASSERT_TRUE(rules.addPattern(c.pattern, error)) << error;
    EXPECT_EQ(rules.leavesOut(c.folder, c.name, c.isFolder), c.leftOut);
}

INSTANTIATE_TEST_SUITE_P(Cases, Rule, testing::ValuesIn(kRuleCases), test_support::ByDescription());

TEST(Rules, RefuseAnEmptyPatternAndOneThatIsOnlySlashes)
{
    for (const std::string_view pattern : {"", "/", "//"}) {
        // New rules for each pattern, so the check that they are still empty speaks of this
        // pattern alone. A refusal must also leave a message in error.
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
    // System names are matched against the entry's name only, so a caller with no other rules need
    // not build the path.
    EXPECT_FALSE(rules.needsPath());
    // The list holds one wildcard, ".Trash-*", which is swapped for a name it should match; the
    // others are tried as they are spelled. This loop asks about folders two levels down, and the
    // next one about files at the top, so both depth and kind are covered.
    for (const std::string_view name : exclusion::systemNames())
        EXPECT_TRUE(rules.leavesOut("a/b", name == ".Trash-*" ? ".Trash-1000" : name, true)) << name;
    // The same names in another mix of capitals. Patterns added by addPattern are case sensitive,
    // so this holds for the system names alone.
    for (const std::string_view name : {"$recycle.bin", "SYSTEM VOLUME INFORMATION", ".trash-0",
                                        "THUMBS.DB", "Desktop.ini", "@EADIR"})
        EXPECT_TRUE(rules.leavesOut("", name, false)) << name;
    // Near misses: a name without its leading dot or "@", one with more after its end, and
    // ordinary words. Each must stay, since the whole name has to match.
    for (const std::string_view name : {"Trash-1000", "Thumbs.db.bak", "lost", "snapshot", "eaDir"})
        EXPECT_FALSE(rules.leavesOut("", name, true)) << name;
}

// Counts what the walk reports, from any of its threads.
class Counting final : public GenerateObserver {
public:
    void folderEntered(const std::string& path) override
    {
        std::lock_guard lock(mutex_);
        entered.push_back(path);
    }
    void entryListed() override
    {
        std::lock_guard lock(mutex_);
        ++listed;
    }
    // Left empty because this test counts what is entered and listed, not the pages written.
    void folderWritten() override {}

    // The test reads these two without the lock after listing::make returns, which relies on no
    // report arriving after that.
    std::vector<std::string> entered;
    int listed = 0;

private:
    std::mutex mutex_;
};

TEST(LeftOut, NeitherCountedNorReadAtAnyNumberOfJobs)
{
    test_support::TempTree tree;
    for (const char* folder : {"src/Fotos/cache/deep", "src/Fotos/2005", "src/Docs", "out"})
        test_support::makeFolders(tree / folder);
    for (const char* file : {"src/Fotos/a.tmp", "src/Fotos/b.jpg", "src/Docs/c.tmp", "src/nota.txt"})
        test_support::writeFile(tree / file, "x");
    // The options hold only a pointer to these rules, so they are declared outside the loop and
    // outlive both runs.
    exclusion::Rules rules;
    std::string error;
    ASSERT_TRUE(rules.addPattern("cache", error));
    ASSERT_TRUE(rules.addPattern("*.tmp", error));
    // Anchored at the top and limited to folders, so it takes out src/Docs, and c.tmp is then
    // never looked at.
    ASSERT_TRUE(rules.addPattern("/Docs/", error));
    const test_support::PageResources resources;
    for (const int jobs : {1, 8}) {
        DirList list(tree / "src");
        // A name for each run keeps the second from writing over the pages of the first.
        list.listName = "L" + std::to_string(jobs);
        list.outDir = tree / "out";
        listing::Options options;
        // Deep enough to reach Fotos/cache/deep at level 3, so what is missing from the counts is
        // missing because of the rules and not because of the depth.
        options.depth = 4;
        options.jobs = jobs;
        options.exclusions = &rules;
        Counting counted;
        listing::make(list, {resources.dirIcon, resources.fileIcon, resources.css}, options, &counted);
        // The top: Fotos, nota.txt; Fotos: 2005, b.jpg; 2005: nothing ("..",
        // a way back, is not counted).
        EXPECT_EQ(counted.listed, 4) << jobs;
        // With eight jobs the folders may be entered in a different order each run, so only the
        // set of paths is compared.
        std::sort(counted.entered.begin(), counted.entered.end());
        EXPECT_EQ(counted.entered, (std::vector<std::string>{tree / "src", tree / "src/Fotos",
                                                             tree / "src/Fotos/2005"}))
            << jobs;
        // The table holds "..", Fotos and nota.txt. It counts "..", which the observer does not,
        // and has no row for Docs.
        EXPECT_EQ(list.count(), 3);
    }
}

} // namespace
