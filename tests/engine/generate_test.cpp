// The walk: what is written where, links to folders, and the failure paths.

#include "engine/Dirlist.h"
#include "engine/generate_observer.h"
#include "engine/listing.h"
#include "links.h"
#include "platform/exception.h"
#include "platform/path.h"
#include "resources/icons.h"
#include "resources/stylesheet.h"
#include "listed_at_jobs.h"
#include "page_resources.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using test_support::TempTree;

namespace {

// Source and destination side by side in one scratch tree.
// Each case with one job (DirList::generate, the wizard's way in) and with
// several: the walk is the same.
class Walk : public testing::TestWithParam<int> {
protected:
    // GoogleTest builds a new fixture for every test, so each one starts from its own scratch tree
    // with both folders empty.
    void SetUp() override
    {
        test_support::makeFolders(source());
        test_support::makeFolders(destination());
    }
    std::string source() const { return tree / "source"; }
    std::string destination() const { return tree / "out"; }
    // The path of a page from its place under the top page's folder: "" gives
    // out/Lista/Lista.html, and "sub/Fotos" gives out/Lista/sub/Fotos/Lista.html. Every page
    // carries the list's name, whatever its folder is called.
    std::string page(const std::string& relative = "") const
    {
        return tree / ("out/Lista/" + (relative.empty() ? "" : relative + "/") + "Lista.html");
    }
    std::string in(const std::string& relative) const { return tree / ("source/" + relative); }
    std::string out(const std::string& relative) const { return tree / ("out/" + relative); }

    // Builds a new table on each call, so a second run in the same test carries nothing over from
    // the first except the files on disk. Errors from the walk pass through to the caller.
    void generate(std::int32_t maxLevel, bool listFiles = true)
    {
        DirList list(source());
        list.listName = "Lista";
        list.outDir = destination();
        test_support::listAtJobs(list, resources, listFiles, maxLevel, GetParam());
    }

    TempTree tree;
    test_support::PageResources resources;
};

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST_P(Walk, HeadingShowsThePathAsBuiltAndChildrenJoinWithOneSeparator)
{
    test_support::makeFolders(in("Fotos"));
    generate(1);
    EXPECT_TRUE(contains(test_support::readFile(page()), "<h2>Listando " + source() + "</h2>\r\n"));
    EXPECT_TRUE(contains(test_support::readFile(page("sub/Fotos")),
                         "<h2>Listando " + platform::joinPath(source(), "Fotos") + "</h2>\r\n"));
}

TEST_P(Walk, OnlyFolderIsDotDotWhenSourceHoldsNothing)
{
    generate(2);
    // The top's ".." leads to "#", since there is no page above it; in deeper pages it leads to
    // the parent's page.
    const std::string expected =
        "<link rel='stylesheet' href='res\\estilo.css' type='text/css'>\r\n"
        "<h2>Listando " + source() + "</h2>\r\n"
        "        <a href='#'>\r\n"
        "         <img border=0 class=ico src='res\\ImgDir.bmp'> ..<br>\r\n"
        "        </a>\r\n"
        "<br><hr size=1>\r\n"
        "<div id=info>Listagem gerada com o Ordivex</div>\r\n";
    EXPECT_EQ(test_support::readFile(page()), expected);
    // The folder for sub-pages is made even when there is no sub-folder to put in it.
    EXPECT_TRUE(fs::is_directory(test_support::fsPath(out("Lista/sub"))));
}

TEST_P(Walk, GeneratingTwiceOverwritesInPlaceAndKeepsStalePageFolders)
{
    test_support::makeFolders(in("old"));
    generate(1);
    fs::remove(test_support::fsPath(in("old")));
    test_support::writeFile(in("new.txt"), "x");
    generate(1);
    // The walk does not clear pages of folders that are gone. The old page stays on disk, but the
    // new top page no longer links to it.
    EXPECT_TRUE(fs::exists(test_support::fsPath(page("sub/old"))));
    const std::string top = test_support::readFile(page());
    // The text around the name ties the match to an entry's own label, so the same word in a
    // heading or a link address does not count.
    EXPECT_TRUE(contains(top, "> new.txt<br>"));
    EXPECT_FALSE(contains(top, "> old<br>"));
}

// "alias" leads to a folder beside it that is not being read at that moment, so it is walked again
// under its second name. "loop" and "real/up" both lead to the source, which is still open above
// them, and following them would never end except by the depth limit.
TEST_P(Walk, LinkToAFolderIsDescendedAndALoopIsListedButNotRead)
{
    test_support::makeFolders(in("real"));
    test_support::writeFile(in("real/inside.txt"), "x");
    ASSERT_LINK("real", in("alias"));
    ASSERT_LINK(".", in("loop"));
    ASSERT_LINK("..", in("real/up"));
    // Depth 3 leaves room below both loops: "loop" is at level 1 and "real/up" at level 2. If they
    // were followed, there would be pages beneath them.
    generate(3);

    EXPECT_TRUE(contains(test_support::readFile(page("sub/alias")), "> inside.txt<br>"));
    EXPECT_TRUE(contains(test_support::readFile(page()), "'sub/loop/Lista.html'>"));
    // Both lead back to a folder being read: each gets the unreadable page.
    for (const char* looped : {"sub/loop", "sub/real/sub/up"}) {
        const std::string text = test_support::readFile(page(looped));
        // The unreadable page has its footer but no entries, not even "..".
        EXPECT_FALSE(contains(text, "ImgDir.bmp'> ..<br>")) << looped;
        EXPECT_TRUE(contains(text, "<br><hr size=1>\r\n")) << looped;
    }
    // The folder exists and is empty: is_empty throws on a missing path, so this line checks both.
    EXPECT_TRUE(fs::is_empty(test_support::fsPath(out("Lista/sub/loop/sub"))));
    EXPECT_TRUE(fs::is_empty(test_support::fsPath(out("Lista/sub/real/sub/up/sub"))));
}

TEST_P(Walk, DanglingLinkCountsAsAFolderWithAnEmptyPage)
{
    ASSERT_LINK("nowhere", in("broken"));
    generate(1);
    EXPECT_TRUE(contains(test_support::readFile(page()),
                         "        <a href='sub/broken/Lista.html'>\r\n"
                         "         <img border=0 class=ico src='res\\ImgDir.bmp'> broken<br>\r\n"));
    // The target cannot be read, so the page holds only its heading and footer. The same link is
    // still listed as a folder above, because a failed query counts as one.
    const std::string empty = "<link rel='stylesheet' href='res\\estilo.css' type='text/css'>\r\n"
                              "<h2>Listando " + in("broken") + "</h2>\r\n"
                              "<br><hr size=1>\r\n"
                              "<div id=info>Listagem gerada com o Ordivex</div>\r\n";
    EXPECT_EQ(test_support::readFile(page("sub/broken")), empty);
}

TEST_P(Walk, ManyEntriesInOneFolderAreAllListed)
{
    constexpr int kFiles = 1500;
    for (int i = 0; i < kFiles; ++i) {
        // Starting at 10000 gives every number five digits, so the order of the names as text is
        // also their order as numbers: f10000 first, f11499 last.
        const std::string number = std::to_string(10000 + i);
        test_support::writeFile(in("f" + number), "");
    }
    generate(0);
    const std::string top = test_support::readFile(page());
    std::size_t listed = 0;
    // Searching for the file icon together with the first letter counts entries and not other uses
    // of the icon. Moving on by one character from each hit is enough to find the next.
    for (std::size_t at = top.find("ImgArq.bmp'> f"); at != std::string::npos;
         at = top.find("ImgArq.bmp'> f", at + 1))
        ++listed;
    EXPECT_EQ(listed, static_cast<std::size_t>(kFiles));
    EXPECT_LT(top.find("> f10000<br>"), top.find("> f11499<br>"));
}

// What a front end's progress shows: the folders read and written, and every
// entry their pages list except "..".
class CountingObserver : public GenerateObserver {
public:
    void folderEntered(const std::string&) override { ++entered; }
    void entryListed() override { ++entries; }
    void folderWritten() override { ++written; }
    int entered = 0;
    int entries = 0;
    int written = 0;
};

TEST_P(Walk, TheObserverCountsEveryEntryButDotDot)
{
    test_support::makeFolders(in("a"));
    test_support::makeFolders(in("b/c"));
    test_support::writeFile(in("b/x"), "");
    for (const char* name : {"1", "2", "3"})
        test_support::writeFile(in(name), "");
    // Set up by hand because generate() has no way to pass an observer.
    DirList list(source());
    list.listName = "Lista";
    list.outDir = destination();
    listing::Options options;
    // At depth 1 the folder b/c is listed in b's page but not entered. That gives three folders,
    // the top, a and b, and seven entries: five, none and two.
    options.depth = 1;
    options.jobs = GetParam();
    CountingObserver observer;
    listing::make(list, {resources.dirIcon, resources.fileIcon, resources.css}, options, &observer);
    // The top: a, b and three files; a: nothing; b: c and x.
    EXPECT_EQ(observer.entries, 7);
    EXPECT_EQ(observer.entered, 3);
    EXPECT_EQ(observer.written, 3);
}

TEST_P(Walk, PageFolderBlockedByAFileFailsOnTheStyleSheet)
{
    // A file stands where the top's page folder should go. Nothing can be created beneath it, and
    // the style sheet is the first file to be tried, so the error names it.
    test_support::writeFile(out("Lista"), "in the way");
    try {
        generate(0);
        FAIL() << "no error raised";
    } catch (const platform::EFCreateError& error) {
        EXPECT_EQ(error.message(), "Cannot create file " + out("Lista/res/estilo.css"));
    }
    // The file in the way must be left as it was, not replaced.
    EXPECT_EQ(test_support::readFile(out("Lista")), "in the way");
}

TEST_P(Walk, SubFolderBlockedMidWalkStopsTheRunAndKeepsWhatWasWritten)
{
    test_support::makeFolders(in("A/B"));
    test_support::makeFolders(in("A/C"));
    // The page folders down to A's sub-pages are made beforehand so that a file can stand where
    // B's folder belongs. The walk then gets through the top and A and fails only at B. Nothing is
    // checked about C, which sits beside it.
    test_support::makeFolders(out("Lista/sub/A/sub"));
    test_support::writeFile(out("Lista/sub/A/sub/B"), "in the way");
    // Taken before the run and compared at the end, to show that a walk that fails leaves the
    // source unchanged.
    const auto sourceBefore = test_support::snapshot(source());

    try {
        generate(2);
        FAIL() << "no error raised";
    } catch (const platform::EFCreateError& error) {
        EXPECT_EQ(error.message(),
                  "Cannot create file " + out("Lista/sub/A/sub/B/res/estilo.css"));
    }
    // Resources written before the failure stay; the pages of the folder being
    // walked (A) and of its ancestors (the top) are not written.
    EXPECT_EQ(test_support::readFile(out("Lista/res/estilo.css")).size(), 229u);
    EXPECT_EQ(test_support::readFile(out("Lista/sub/A/res/ImgArq.bmp")).size(), 822u);
    // A folder's page is written after its sub-folders are done, so a failure in B leaves both A
    // and the top without a page, though their resources are already there.
    EXPECT_FALSE(fs::exists(test_support::fsPath(page())));
    EXPECT_FALSE(fs::exists(test_support::fsPath(page("sub/A"))));
    EXPECT_EQ(test_support::snapshot(source()), sourceBefore);
}

// One job and four, so every case runs through both ways in. GoogleTest allows only letters,
// digits and underscores in these names, hence "jobs1" and "jobs4".
INSTANTIATE_TEST_SUITE_P(Jobs, Walk, testing::Values(1, 4),
                         [](const testing::TestParamInfo<int>& info) {
                             return "jobs" + std::to_string(info.param);
                         });

} // namespace
