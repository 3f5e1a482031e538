// Refreshing a page tree over its own earlier output: files that already
// hold the bytes to be written are left untouched (same inode, same time),
// the rest are written again.

#include "engine/Dirlist.h"
#include "engine/listing.h"
#include "resources/icons.h"
#include "resources/stylesheet.h"
#include "listed_at_jobs.h"
#include "page_resources.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <chrono>
#include <filesystem>
#include <map>
#include <utility>

namespace fs = std::filesystem;
using test_support::TempTree;

namespace {

// Each case with one job (DirList::generate, the wizard's way in) and with
// several: the walk is the same.
class Refresh : public testing::TestWithParam<int> {
protected:
    // Both folders are made before the first run. Each test gets a fresh fixture and so a fresh
    // tree, and no output carries over between tests or job counts.
    void SetUp() override
    {
        test_support::makeFolders(tree / "source");
        test_support::makeFolders(destination());
    }
    std::string destination() const { return tree / "out"; }
    std::string in(const std::string& relative) const { return tree / ("source/" + relative); }
    std::string out(const std::string& relative) const { return tree / ("out/" + relative); }
    // With no argument this is the top page, out/Lista/Lista.html; "sub/Fotos" gives
    // out/Lista/sub/Fotos/Lista.html.
    std::string page(const std::string& relative = "") const
    {
        return tree / ("out/Lista/" + (relative.empty() ? "" : relative + "/") + "Lista.html");
    }
    // Builds a new DirList on each call, so a second run knows the first only by the files it left
    // on disk.
    void generate(std::int32_t maxLevel)
    {
        DirList list(tree / "source");
        list.listName = "Lista";
        list.outDir = destination();
        test_support::listAtJobs(list, resources, true, maxLevel, GetParam());
    }

    TempTree tree;
    test_support::PageResources resources;
};

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

using test_support::ageTree;
using test_support::fileTimes;

// The times are read after ageTree, so whatever it changes is already in the snapshot and only the
// second run can make a difference.
TEST_P(Refresh, AnUnchangedSourceWritesNothing)
{
    test_support::makeFolders(in("Fotos/2005"));
    test_support::writeFile(in("Fotos/a.jpg"), "x");
    generate(2);
    ageTree(destination());
    const auto before = fileTimes(destination());
    generate(2);
    EXPECT_EQ(fileTimes(destination()), before);
}

// The new file changes the page of Fotos alone. The top page lists Fotos by name, not its
// contents, and Mail is there as a sibling that must stay untouched.
TEST_P(Refresh, RewritesOnlyThePagesThatChanged)
{
    test_support::makeFolders(in("Fotos"));
    test_support::makeFolders(in("Mail"));
    generate(1);
    ageTree(destination());
    auto expected = fileTimes(destination());
    test_support::writeFile(in("Fotos/new.jpg"), "x");
    generate(1);
    auto after = fileTimes(destination());
    // at() throws when the page is missing, so a page that vanished fails here too.
    EXPECT_NE(after.at("Lista/sub/Fotos/Lista.html"), expected.at("Lista/sub/Fotos/Lista.html"));
    EXPECT_TRUE(contains(test_support::readFile(page("sub/Fotos")), "> new.jpg<br>\r\n"));
    // The one page meant to change is taken out of both maps; comparing the rest whole also
    // catches files added or removed by the second run.
    after.erase("Lista/sub/Fotos/Lista.html");
    expected.erase("Lista/sub/Fotos/Lista.html");
    EXPECT_EQ(after, expected);
}

TEST_P(Refresh, AFileSpoiledSinceIsMended)
{
    generate(0);
    test_support::writeFile(out("Lista/res/ImgDir.bmp"), "spoiled, and longer than nothing");
    // This is how a page begins, cut short. A comparison that stopped at the end of the existing
    // file would take it for unchanged, so the length has to count as well.
    test_support::writeFile(page(), "<link");
    generate(0);
    EXPECT_EQ(test_support::readFile(out("Lista/res/ImgDir.bmp")), resources.dirIcon.bytes());
    // The footer is the page's last line, so finding it shows the page was written through to its
    // end.
    EXPECT_TRUE(contains(test_support::readFile(page()), "Listagem gerada com o Ordivex</div>\r\n"));
}

// The job count reaches generate through GetParam, and the names end in jobs1 and jobs4, so a
// failure tells which way of running broke.
INSTANTIATE_TEST_SUITE_P(Jobs, Refresh, testing::Values(1, 4),
                         [](const testing::TestParamInfo<int>& info) {
                             return "jobs" + std::to_string(info.param);
                         });

} // namespace
