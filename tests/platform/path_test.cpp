// Folder paths as the folder dialog gives them, on each system's own terms.

#include "platform/path.h"

#include "case_name.h"

#include <gtest/gtest.h>

namespace {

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
};
#else
const PickedPath kPaths[] = {
    {"the root stays", "/", "/home", "/"},
    {"a folder loses its trailing separators", "/backup//", "/home", "/backup"},
    {"relative to the current folder", "fotos", "/home/ana", "/home/ana/fotos"},
    {"relative to the root doubles the separator", "fotos", "/", "//fotos"},
};
#endif

INSTANTIATE_TEST_SUITE_P(Cases, AbsoluteFolderPath, testing::ValuesIn(kPaths),
                         test_support::ByDescription());

TEST(JoinPath, UsesTheSystemSeparatorEvenAfterARoot)
{
#ifdef _WIN32
    EXPECT_EQ(platform::joinPath("C:\\", "Fotos"), "C:\\\\Fotos");
    EXPECT_EQ(platform::joinPath("Z:\\backup", "F\xC3\xA9rias"), "Z:\\backup\\F\xC3\xA9rias");
#else
    EXPECT_EQ(platform::joinPath("/", "fotos"), "//fotos");
    EXPECT_EQ(platform::joinPath("/backup", "F\xC3\xA9rias"), "/backup/F\xC3\xA9rias");
#endif
}

TEST(NameLength, CountsWhatTheFileSystemLimits)
{
#ifdef _WIN32
    EXPECT_EQ(platform::nameLength("F\xC3\xA9rias"), 6u);         // UTF-16 units
    EXPECT_EQ(platform::nameLength("\xF0\x9F\x98\x80"), 2u);      // a pair of surrogates
#else
    EXPECT_EQ(platform::nameLength("F\xC3\xA9rias"), 7u);         // bytes
#endif
}

} // namespace
