// The replace step of a save, on every system: the old file stays whole until
// the new one is complete, no temporary is left, and only a plain file is
// ever replaced.

#include "platform/create_file.h"
#include "platform/exception.h"
#include "platform/folder.h"
#include "platform/path.h"
#include "platform/save_seam.h"

#include "temp_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;
using test_support::TempTree;

namespace {

// The names in a folder, temporaries included.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(test_support::fsPath(folder)))
        names.push_back(test_support::genericText(entry.path().filename()));
    // A directory iterator promises no order, so the names are sorted to compare the same way on
    // every run.
    std::sort(names.begin(), names.end());
    return names;
}

// A type of its own, so the test can tell the hook's exception from an error raised by the save
// itself.
struct Interrupted : std::runtime_error {
    Interrupted() : std::runtime_error("interrupted") {}
};

// Clears the hook when the test ends in any way, a failed assertion included. The hook outlives
// the test that sets it, so one left behind would interrupt the saves of later tests.
class SeamReset {
public:
    ~SeamReset() { platform::save_seam::setBeforeReplace(nullptr); }
};

TEST(Save, ReplacesAFileWholeAndLeavesNoTemporary)
{
    TempTree tree;
    test_support::writeFile(tree / "Lista.html", "old page");
    platform::saveBytesIn(platform::Folder::open(tree.path()), "Lista.html", "new page\r\n",
                          tree / "Lista.html");
    EXPECT_EQ(test_support::readFile(tree / "Lista.html"), "new page\r\n");
    // The exact list also catches a temporary left beside the page, whatever its name.
    EXPECT_EQ(namesIn(tree.path()), std::vector<std::string>{"Lista.html"});
}

TEST(Save, AnInterruptionJustBeforeTheReplaceKeepsTheOldFile)
{
    TempTree tree;
    // Declared before the hook is set, and after the tree, so the hook is cleared before the tree
    // goes.
    SeamReset reset;
    test_support::writeFile(tree / "Lista.html", "old page");
    platform::save_seam::setBeforeReplace([](std::string_view) { throw Interrupted(); });
    EXPECT_THROW(platform::saveBytesIn(platform::Folder::open(tree.path()), "Lista.html", "new page",
                                       tree / "Lista.html"),
                 Interrupted);
    EXPECT_EQ(test_support::readFile(tree / "Lista.html"), "old page");
    // The exception passes through the save, which has to remove its temporary on the way out.
    EXPECT_EQ(namesIn(tree.path()), std::vector<std::string>{"Lista.html"});
}

TEST(Save, AFolderWhereTheFileGoesIsLeftAsItIs)
{
    TempTree tree;
    // The folder has something inside it, so the check below would notice if the save had emptied
    // or replaced it.
    test_support::makeFolders(tree / "Lista.html/inside");
    try {
        platform::saveBytesIn(platform::Folder::open(tree.path()), "Lista.html", "page", tree / "Lista.html");
        // Reached only when the save raises nothing. FAIL returns from the test and does not
        // throw, so the handler below cannot swallow it.
        FAIL() << "no error raised";
    } catch (const platform::EFCreateError& error) {
        // The slash binds tighter than the plus, so the path is joined first. The message has to
        // show the full path passed as the last argument, not the bare name the file is saved
        // under.
        EXPECT_EQ(error.message(), "Cannot create file " + tree / "Lista.html");
    }
    EXPECT_TRUE(fs::is_directory(test_support::fsPath(tree / "Lista.html/inside")));
    EXPECT_EQ(namesIn(tree.path()), std::vector<std::string>{"Lista.html"});
}

} // namespace
