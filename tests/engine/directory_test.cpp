// The folder enumerator and the folder test the walk relies on.

#include "engine/Dirlist.h"
#include "engine/directory.h"
#include "links.h"
#include "platform/path.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using test_support::TempTree;

namespace {

// Gathers names in the order the enumerator gives them. The constructor already stands on ".", and
// the loop reads current only after a successful next(), so "." never enters the result and the
// first name kept is the one after it.
std::vector<std::string> namesSeen(const std::string& path)
{
    oslink::directory folder(path);
    std::vector<std::string> seen;
    while (folder.next())
        seen.push_back(folder.current);
    return seen;
}

TEST(Directory, CallerSeesDotDotFirstAndNeverDot)
{
    TempTree tree;
    test_support::makeFolders(tree / "sub");
    test_support::writeFile(tree / "file.txt", "x");
    test_support::writeFile(tree / ".hidden", "x");

    std::vector<std::string> seen = namesSeen(tree.path());
    ASSERT_FALSE(seen.empty());
    // The order has to be checked before the sort below, which would bring ".." to the front
    // wherever it had been: "." sorts before the letters, and ".." before ".hidden".
    EXPECT_EQ(seen.front(), "..");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "."), 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), ".."), 1);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"..", ".hidden", "file.txt", "sub"}));
}

TEST(Directory, StandsOnDotAfterConstruction)
{
    TempTree tree;
    oslink::directory folder(tree.path());
    EXPECT_EQ(folder.current, ".");
}

TEST(Directory, TrailingSeparatorIsSearchedTheSame)
{
    TempTree tree;
    test_support::writeFile(tree / "a", "");
    std::vector<std::string> with = namesSeen(tree.path() + platform::kPathSeparator);
    std::vector<std::string> without = namesSeen(tree.path());
    // Both lists are compared unsorted, so the extra separator may change neither the names nor
    // their order. The two names are ".." and "a".
    EXPECT_EQ(with, without);
    EXPECT_EQ(with.size(), 2u);
}

TEST(Directory, RootIsListed)
{
#ifdef _WIN32
    const std::string root = "C:\\";
#else
    const std::string root = "/";
#endif
    std::vector<std::string> seen = namesSeen(root);
    // More than one name is required, so that a root giving ".." and nothing else does not pass.
    // The checks after it ask the same of a root as of any other folder: ".." first and once, "."
    // not at all.
    ASSERT_GT(seen.size(), 1u);
    EXPECT_EQ(seen.front(), "..");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), ".."), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "."), 0);
}

TEST(Directory, UnreadablePathsYieldNothing)
{
    TempTree tree;
    test_support::writeFile(tree / "file", "x");
    // Three ways to fail: an empty path, a path that does not exist, and a file where a folder is
    // expected.
    for (const std::string& path : {std::string(), tree / "missing", tree / "file"}) {
        oslink::directory folder(path);
        EXPECT_FALSE(folder.next()) << "'" << path << "'";
        // The second call checks that an enumerator which found nothing can be asked again and
        // still answers false.
        EXPECT_FALSE(folder.next()) << "'" << path << "'";
    }
}

TEST(IsDirectory, FollowsLinksAndCountsAFailedQueryAsAFolder)
{
    TempTree tree;
    test_support::makeFolders(tree / "folder");
    test_support::writeFile(tree / "file", "x");
    DirList table(tree.path());
    EXPECT_TRUE(table.isDirectory("folder"));
    EXPECT_TRUE(table.isDirectory(".."));
    EXPECT_FALSE(table.isDirectory("file"));
    // Nothing has this name, so the query fails, and a failed query answers true. Code that gets
    // true may therefore hold a name that cannot be opened as a folder.
    EXPECT_TRUE(table.isDirectory("missing"));

    ASSERT_LINK("folder", tree / "link-to-folder");
    ASSERT_LINK("file", tree / "link-to-file");
    ASSERT_LINK("nowhere", tree / "dangling");
    EXPECT_TRUE(table.isDirectory("link-to-folder"));
    EXPECT_FALSE(table.isDirectory("link-to-file"));
    // The link exists but its target does not. Following it makes the query fail, which gives the
    // same answer as for "missing".
    EXPECT_TRUE(table.isDirectory("dangling"));
}

TEST(DirListConstruction, StartsEmpty)
{
    DirList top("/a/b");
    EXPECT_EQ(top.level, 0);
    EXPECT_EQ(top.count(), 0);
    EXPECT_EQ(top.path, "/a/b");
    EXPECT_TRUE(top.listName.empty());
    EXPECT_TRUE(top.outDir.empty());
    // The level is 0 when left out, as for the top folder above, and is kept as given otherwise.
    DirList child("/a/b/c", 3);
    EXPECT_EQ(child.level, 3);
    EXPECT_EQ(child.count(), 0);
}

} // namespace
