// Windows: the long path form every file call takes, and a listing whose
// source and page paths run far past 260 characters.

#include "platform/windows/wide_text.h"

#include "engine/Dirlist.h"
#include "resources/icons.h"
#include "resources/stylesheet.h"

#include "case_name.h"
#include "temp_tree.h"
#include "tree_digest.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

struct LongForm {
    const char* what;
    const char* path;
    const wchar_t* form;
};

// Holds no state of its own; it gives the parameter type a suite name to hang the cases on.
class FilePath : public testing::TestWithParam<LongForm> {};

TEST_P(FilePath, IsTheLongFormWithStepsResolved)
{
    EXPECT_EQ(platform::windows::filePath(GetParam().path), GetParam().form);
}

const LongForm kForms[] = {
    {"a drive root", "C:\\", L"\\\\?\\C:\\"},
    {"a child of a drive root, separator doubled", "C:\\\\Fotos", L"\\\\?\\C:\\Fotos"},
    {"a trailing separator", "Z:\\backup\\", L"\\\\?\\Z:\\backup"},
    {"dot and dot-dot steps", "C:\\a\\.\\b\\..\\c", L"\\\\?\\C:\\a\\c"},
    {"dot-dot never above the root", "C:\\..\\..\\x", L"\\\\?\\C:\\x"},
    {"forward slashes", "C:/a/b", L"\\\\?\\C:\\a\\b"},
    {"a share", "\\\\server\\share\\dir\\f", L"\\\\?\\UNC\\server\\share\\dir\\f"},
    {"a name ending in a dot or a space stays", "C:\\a\\fim. ", L"\\\\?\\C:\\a\\fim. "},
    {"a device name is a plain name", "C:\\a\\NUL", L"\\\\?\\C:\\a\\NUL"},
    {"UTF-8 becomes UTF-16", "C:\\F\xC3\xA9rias\\\xE6\x97\xA5\xE6\x9C\xAC", L"\\\\?\\C:\\F\u00e9rias\\\u65e5\u672c"},
    {"a long form is left alone", "\\\\?\\C:\\x\\..\\y", L"\\\\?\\C:\\x\\..\\y"},
};

INSTANTIATE_TEST_SUITE_P(Paths, FilePath, testing::ValuesIn(kForms), test_support::ByDescription());

TEST(FilePathRelative, IsMadeAbsoluteAgainstTheCurrentFolder)
{
    wchar_t current[MAX_PATH + 1];
    ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH + 1, current), 0u);
    std::wstring expected = std::wstring(L"\\\\?\\") + current;
    if (expected.back() != L'\\')
        expected.push_back(L'\\');
    EXPECT_EQ(platform::windows::filePath("x\\y"), expected + L"x\\y");
}

TEST(LongPaths, AListingFarPast260CharactersIsWhole)
{
    // Three levels of 120-character names, one of them ending in a dot (read
    // as it is, its page folder written "%2E" at the end): the deepest source
    // folder and its page lie well past 260 characters.
    test_support::TempTree tree;
    // The middle name is one letter shorter because the dot added below brings it to 120 as well.
    const std::string a(120, 'a'), b(119, 'b'), c(120, 'c');
    const std::string relative = a + "/" + b + "./" + c;
    test_support::makeDeepFolders(tree.path(), "source/" + relative, "fim.txt", "x");
    test_support::makeDeepFolders(tree.path(), "out");

    DirList list(tree / "source");
    list.listName = "Lista";
    list.outDir = tree / "out";
    // Depth 3 goes with the three folder levels made below source; the checks below need the page
    // of the third.
    list.generate(true, 3, platform::Picture(resources::folderIconBmp()),
                  platform::Picture(resources::fileIconBmp()),
                  platform::StringList(resources::styleSheetLines()));

    const auto pages = test_support::treeDigest(tree / "out");
    // Each level adds a "sub" step and the folder's name, with the final dot of the middle one
    // written as %2E.
    const std::string deepest = "Lista/sub/" + a + "/sub/" + b + "%2E/sub/" + c;
    // Guards the test's own premise. The relative part is 10 + 120 + 5 + 122 + 5 + 120 = 382
    // characters, and the tree's path with "out/" has to carry it past 400.
    ASSERT_GT((tree / "out/" + deepest).size(), 400u);
    EXPECT_EQ(pages.count(deepest + "/Lista.html"), 1u);
    EXPECT_EQ(pages.count(deepest + "/res/estilo.css"), 1u);
    const std::string page = test_support::readFile(tree / ("out/" + deepest + "/Lista.html"));
    EXPECT_NE(page.find("> fim.txt<br>"), std::string::npos);
    // The heading shows the source path in its ordinary form, without the long path prefix.
    EXPECT_NE(page.find("<h2>Listando " + tree / ("source/" + relative) + "</h2>"), std::string::npos);
    const std::string middle = test_support::readFile(tree / ("out/Lista/sub/" + a + "/Lista.html"));
    // The page folder's name on disk contains a real "%", which a link has to write as %25. So %2E
    // becomes %252E here, and a browser decodes it back to the name on disk.
    EXPECT_NE(middle.find("<a href='sub/" + b + "%252E/Lista.html'>"), std::string::npos);
    // The visible text keeps the source folder's own name, dot included.
    EXPECT_NE(middle.find("> " + b + ".<br>"), std::string::npos);
}

} // namespace
