// Page folders for names a destination cannot hold or would fold together: the
// rule over destinations modelled on what real ones answered, and the probe
// on the test machine's own file system.

#include "engine/destination_probe.h"
#include "engine/page_folder_names.h"

#include "case_name.h"
#include "temp_tree.h"

#include "platform/folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using page_folder_names::CaseFolding;

// A destination as the rule sees it, answering from fixed rules.
struct Model final : page_folder_names::Destination {
    CaseFolding folds = CaseFolding::None;
    bool asciiOnly = false;    // refuses every byte from 0x80 up (a FUSE FAT)
    bool utf8Only = false;     // refuses bytes that are not UTF-8 (exFAT)
    bool windowsNames = false; // device names, dots and spaces at the end
    std::string refusedBytes;
    std::size_t limit = 255;
    int foldingAsked = 0;

    CaseFolding folding() override
    {
        ++foldingAsked;
        return folds;
    }
    bool refuses(std::string_view character, bool atEnd) override
    {
        const auto first = static_cast<unsigned char>(character[0]);
        if (asciiOnly && first >= 0x80)
            return true;
        if (utf8Only && character.size() == 1 && first >= 0x80)
            return true;
        if (windowsNames && atEnd && (character == "." || character == " "))
            return true;
        return character.size() == 1 && (first < 0x20 || refusedBytes.find(character[0]) != std::string::npos);
    }
    bool refusesWhole(std::string_view name) override
    {
        if (name.size() > limit)
            return true;
        if (!windowsNames)
            return false;
        std::string base(name.substr(0, name.find('.')));
        std::transform(base.begin(), base.end(), base.begin(), ::toupper);
        return base == "CON" || base == "AUX" || base == "NUL" || base == "PRN";
    }
    std::size_t nameLimit() override { return limit; }
};

constexpr std::string_view kFatRefuses = "\\:*?\"<>|";

Model ext4() { return {}; }
// FAT's refusals, and what each kind adds: a FUSE FAT holds ASCII alone and
// folds it, exFAT holds UTF-8 and folds beyond ASCII too.
Model fatFamily(CaseFolding folds, bool asciiOnly)
{
    Model model;
    model.folds = folds;
    model.asciiOnly = asciiOnly;
    model.utf8Only = !asciiOnly;
    model.refusedBytes = kFatRefuses;
    return model;
}
Model fuseFat() { return fatFamily(CaseFolding::Ascii, true); }
Model exFat() { return fatFamily(CaseFolding::Unicode, false); }
Model windows()
{
    Model model = exFat();
    model.windowsNames = true;
    return model;
}

std::string repeated(std::string_view piece, int times)
{
    std::string text;
    for (int k = 0; k < times; ++k)
        text += piece;
    return text;
}

struct NamingCase {
    const char* what;
    Model (*destination)();
    std::vector<std::string> names;       // in page order
    std::vector<std::string> pageFolders; // what each gets
};

std::vector<std::string> pageFoldersOf(const std::vector<std::string>& names, Model& destination)
{
    std::vector<std::string_view> views(names.begin(), names.end());
    std::vector<std::string> folders(names.begin(), names.end());
    for (const auto& renamed : page_folder_names::assign(views, destination))
        folders[renamed.index] = renamed.pageFolder;
    return folders;
}

class Naming : public testing::TestWithParam<NamingCase> {};

TEST_P(Naming, GivesEachSubFolderItsOwnPageFolder)
{
    Model destination = GetParam().destination();
    EXPECT_EQ(pageFoldersOf(GetParam().names, destination), GetParam().pageFolders) << GetParam().what;
}

TEST_P(Naming, MakesNamesTheDestinationHoldsAndTellsApart)
{
    Model destination = GetParam().destination();
    std::set<std::string> seen;
    for (const std::string& folder : pageFoldersOf(GetParam().names, destination)) {
        EXPECT_LE(folder.size(), destination.limit) << folder;
        EXPECT_FALSE(destination.refusesWhole(folder)) << folder;
        for (std::size_t at = 0; at < folder.size(); ++at) {
            if (static_cast<unsigned char>(folder[at]) < 0x80) {
                EXPECT_FALSE(destination.refuses(folder.substr(at, 1), at + 1 == folder.size())) << folder;
            }
        }
        EXPECT_TRUE(seen.insert(page_folder_names::folded(folder, destination.folds)).second)
            << "two sub-folders in " << folder;
    }
}

const std::string kLongAccented = repeated("\xC3\xA9", 127); // 254 bytes, 127 characters

const NamingCase kNamingCases[] = {
    {"names a destination holds stay", fuseFat, {"Fotos", "CON", "aux.txt", "a.", "b ", "100%"},
     {"Fotos", "CON", "aux.txt", "a.", "b ", "100%"}},
    {"nothing changes where nothing is refused or folded", ext4,
     {"FOTOS", "Fotos", "a:b", "fotos", "\xFF"}, {"FOTOS", "Fotos", "a:b", "fotos", "\xFF"}},
    {"case variants: the first in byte order keeps the name", fuseFat, {"FOTOS", "Fotos", "fotos"},
     {"FOTOS", "F%6F%74%6F%73", "%66%6F%74%6F%73"}},
    {"refused characters are escaped, the percent sign too", fuseFat, {"a:b", "c?d%e", "tab\tx"},
     {"a%3Ab", "c%3Fd%25e", "tab%09x"}},
    {"bytes beyond ASCII on a destination that holds ASCII only", fuseFat, {"F\xC3\xA9rias", "bad\xFF\xFEname"},
     {"F%C3%A9rias", "bad%FF%FEname"}},
    {"exFAT holds UTF-8 but not stray bytes", exFat, {"F\xC3\xA9rias", "bad\xFF\xFEname"},
     {"F\xC3\xA9rias", "bad%FF%FEname"}},
    {"exFAT folds accented letters", exFat, {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"},
     {"\xC3\x89T\xC3\x89", "%C3%A9%74%C3%A9"}},
    {"a made-up name never takes a sibling's name", fuseFat, {"a%3Ab", "a:b"}, {"a%3Ab", "a%3Ab~2"}},
    {"refused case variants: the first is escaped, the next told apart", fuseFat, {"A%3AB", "a:B", "a:b"},
     {"A%3AB", "a%3AB~2", "%61%3A%62"}},
    {"escapes past the length limit are cut off between characters", fuseFat, {kLongAccented},
     {repeated("%C3%A9", 42)}},
    {"cut-off names that meet get suffixes", fuseFat, {kLongAccented + "a", kLongAccented + "b"},
     {repeated("%C3%A9", 42), repeated("%C3%A9", 42) + "~2"}},
    {"Windows: device names, dots and spaces at the end", windows,
     {"CON", "a.b", "aux.txt", "nul.", "x.", "y "}, {"%43ON", "a.b", "%61ux.txt", "nul%2E", "x%2E", "y%20"}},
    {"Windows: a clash and a refusal", windows, {"Fotos", "fotos", "fotos:"},
     {"Fotos", "%66%6F%74%6F%73", "fotos%3A"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Naming, testing::ValuesIn(kNamingCases), test_support::ByDescription());

TEST(NamingRule, AsksHowTheDestinationFoldsOnlyWhenSiblingsMayClash)
{
    Model destination = fuseFat();
    std::vector<std::string_view> names = {"a", "b", "\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"};
    names.pop_back();
    page_folder_names::assign(names, destination);
    EXPECT_EQ(destination.foldingAsked, 0);
    names.push_back("B");
    page_folder_names::assign(names, destination);
    EXPECT_EQ(destination.foldingAsked, 1);
}

// The probe where the tests run (ext4 or tmpfs on Linux, NTFS under Wine):
// what it learns matches the system, and it leaves nothing behind.
TEST(DestinationProbe, LearnsInsideThePageFolderAndLeavesNothing)
{
    test_support::TempTree tree;
    test_support::makeFolders(tree / "page/res");
    test_support::writeFile(tree / "page/Lista.html", "old");
    const auto before = test_support::snapshot(tree.path());
    {
        DestinationProbe probe(platform::Folder::open(tree / "page"));
#ifdef _WIN32
        EXPECT_EQ(probe.folding(), CaseFolding::Unicode);
        EXPECT_TRUE(probe.refuses(":", false));
        EXPECT_TRUE(probe.refuses(".", true));
        EXPECT_TRUE(probe.refusesWhole("CON"));
#else
        EXPECT_EQ(probe.folding(), CaseFolding::None);
        EXPECT_FALSE(probe.refuses(":", false));
        EXPECT_FALSE(probe.refuses("\xFF", false));
        EXPECT_FALSE(probe.refuses(".", true));
        EXPECT_FALSE(probe.refusesWhole("CON"));
#endif
        EXPECT_FALSE(probe.refuses("\xC3\xA9", false));
        EXPECT_FALSE(probe.refuses(".", false));
        EXPECT_EQ(probe.nameLimit(), 255u);
    }
    EXPECT_EQ(test_support::snapshot(tree.path()), before);
}

#ifndef _WIN32
// Where case is not folded, asking costs no write: the page folder's "res"
// tells, so a refresh over names every system holds touches nothing.
TEST(DestinationProbe, TellsCaseWithoutAWrite)
{
    test_support::TempTree tree;
    test_support::makeFolders(tree / "page/res");
    struct stat before {};
    ASSERT_EQ(::stat((tree / "page").c_str(), &before), 0);
    DestinationProbe probe(platform::Folder::open(tree / "page"), "Cat\xC3\xA1logo");
    EXPECT_EQ(probe.folding(), CaseFolding::None);
    EXPECT_FALSE(probe.refuses("\xC3\xA1", false));
    struct stat after {};
    ASSERT_EQ(::stat((tree / "page").c_str(), &after), 0);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}
#endif

// A destination where nothing can be made: no name is blamed, so the page
// folder's own make reports the real cause.
TEST(DestinationProbe, BlamesNoNameWhereNothingCanBeMade)
{
    DestinationProbe probe{platform::Folder()};
    EXPECT_FALSE(probe.refuses("+", false));
    EXPECT_EQ(probe.folding(), CaseFolding::None);
}

} // namespace
