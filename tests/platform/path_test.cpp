// Folder paths as the folder dialog gives them, on each system's own terms.

#include "platform/path.h"

#include "case_name.h"

#include <gtest/gtest.h>

namespace {

// One path as given, the current folder it is resolved against, and the result. An absolute path
// ignores current, so those rows often carry an unrelated folder there.
struct PickedPath {
    const char* what;
    const char* given;
    const char* current;
    const char* picked;
};

class AbsoluteFolderPath : public testing::TestWithParam<PickedPath> {};

TEST_P(AbsoluteFolderPath, IsWhatThePickerWouldGive)
{
    EXPECT_EQ(platform::absoluteFolderPath(GetParam().given, GetParam().current), GetParam().picked);
}

#ifdef _WIN32
const PickedPath kPaths[] = {
    {"a drive root keeps its separator", "C:\\", "D:\\x", "C:\\"},
    {"a bare drive is its root", "C:", "D:\\x", "C:\\"},
    {"a folder loses its trailing separator", "Z:\\backup\\", "C:\\", "Z:\\backup"},
    {"a folder without one stays", "Z:\\backup", "C:\\", "Z:\\backup"},
    {"forward slashes become backslashes", "C:/Fotos/2005/", "C:\\", "C:\\Fotos\\2005"},
    {"relative to the current folder", "Fotos", "D:\\Backup", "D:\\Backup\\Fotos"},
    {"relative to a current drive root", "Fotos", "D:\\", "D:\\Fotos"},
    {"rooted on the current drive", "\\Fotos", "D:\\Backup", "D:\\Fotos"},
    {"a share", "\\\\server\\share\\", "C:\\", "\\\\server\\share"},
    {"nothing else is normalised", "C:\\a\\..\\b", "C:\\", "C:\\a\\..\\b"},
    {"dots and doubled separators resolved in the text", "C:\\a\\.\\b\\\\c\\.", "D:\\", "C:\\a\\b\\c"},
    {"a drive root's dot", "C:\\.", "D:\\", "C:\\"},
    {"the current folder", ".", "D:\\Backup", "D:\\Backup"},
    {"dots past a share's names", "\\\\server\\share\\.\\x", "C:\\", "\\\\server\\share\\x"},
    {"the long form as it stands", "\\\\?\\C:\\a\\.\\b", "C:\\", "\\\\?\\C:\\a\\.\\b"},
};
#else
// Empty parts and single dots are dropped in the text, so "/tmp//x/./R3/." becomes "/tmp/x/R3". A
// dot-dot is kept, because removing it together with the part before it could name another folder
// when that part is a link.
const PickedPath kPaths[] = {
    {"the root stays", "/", "/home", "/"},
    {"a folder loses its trailing separators", "/backup//", "/home", "/backup"},
    {"relative to the current folder", "fotos", "/home/ana", "/home/ana/fotos"},
    {"relative to the root", "fotos", "/", "/fotos"},
    {"dots and doubled separators resolved in the text", "/tmp//x/./R3/.", "/home", "/tmp/x/R3"},
    {"the current folder", ".", "/home/ana", "/home/ana"},
    {"relative with a dot", "./src", "/home/ana", "/home/ana/src"},
    {"a dot-dot is kept", "../x/..", "/home/ana", "/home/ana/../x/.."},
    {"the root's dot", "/.", "/home", "/"},
    {"a doubled root", "//", "/home", "/"},
};
#endif

// Only one of the two tables is compiled, under the same name, so the suite keeps its name on
// every system while its rows differ.
INSTANTIATE_TEST_SUITE_P(Cases, AbsoluteFolderPath, testing::ValuesIn(kPaths),
                         test_support::ByDescription());

TEST(JoinPath, UsesTheSystemSeparatorEvenAfterARoot)
{
#ifdef _WIN32
    EXPECT_EQ(platform::joinPath("C:\\", "Fotos"), "C:\\\\Fotos");
    EXPECT_EQ(platform::joinPath("Z:\\backup", "F\xC3\xA9rias"), "Z:\\backup\\F\xC3\xA9rias");
#else
    // joinPath adds a separator without looking at how the folder ends, so a root gives a doubled
    // one. absoluteFolderPath differs: "fotos" under "/" gives "/fotos".
    EXPECT_EQ(platform::joinPath("/", "fotos"), "//fotos");
    EXPECT_EQ(platform::joinPath("/backup", "F\xC3\xA9rias"), "/backup/F\xC3\xA9rias");
#endif
}

TEST(NameLength, CountsWhatTheFileSystemLimits)
{
#ifdef _WIN32
    // The é takes two bytes in UTF-8 but one UTF-16 unit, so the same name counts 6 here and 7
    // where bytes are the limit.
    EXPECT_EQ(platform::nameLength("F\xC3\xA9rias"), 6u);         // UTF-16 units
    EXPECT_EQ(platform::nameLength("\xF0\x9F\x98\x80"), 2u);      // a pair of surrogates
#else
    EXPECT_EQ(platform::nameLength("F\xC3\xA9rias"), 7u);         // bytes
#endif
}

} // namespace
