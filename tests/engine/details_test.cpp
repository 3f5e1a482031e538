// Sizes and dates: their short forms, and the page bytes of a listing made
// with them, for a source whose sizes and times the test sets.

#include "engine/Dirlist.h"
#include "engine/details_reader.h"
#include "engine/entry_details.h"
#include "engine/listing.h"
#include "resources/icons.h"
#include "resources/stylesheet.h"
#include "fixed_zone.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

using test_support::TempTree;

namespace {

// Local time three hours behind UTC all year: no time-zone data needed.
class FixedZone : public test_support::FixedZone {
public:
    FixedZone() : test_support::FixedZone("BRT3") {}
};

// 2005-07-14 13:32:10 UTC, 10:32 in the fixed zone.
constexpr std::time_t kJuly2005 = 1121347930;

void setModified(const std::string& path, std::time_t when)
{
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

TEST(ShortSize, StepsByThousandsWithOneDecimalAndAComma)
{
    const struct {
        std::uint64_t bytes;
        const char* shown;
    } cases[] = {
        {0, "0 B"},
        {512, "512 B"},
        {999, "999 B"},
        {1000, "1,0 kB"},
        {1049, "1,0 kB"},
        {1050, "1,1 kB"},            // half up
        {999949, "999,9 kB"},
        {999950, "1,0 MB"},          // would read 1000,0 kB
        {12345678, "12,3 MB"},
        {4700000000, "4,7 GB"},
        {999949999999999, "999,9 TB"},
        {999950000000000, "1,0 PB"},          // would read 1000,0 TB
        {123456789012345678, "123,5 PB"},
        {999950000000000000, "1,0 EB"},
        {8000000000000000000, "8,0 EB"},
        {UINT64_MAX, "18,4 EB"},              // the largest size there is
    };
    for (const auto& c : cases)
        EXPECT_EQ(entry_details::shortSize(c.bytes), c.shown) << c.bytes;
}

TEST(ShortTime, IsTheLocalMinute)
{
    FixedZone zone;
    EXPECT_EQ(entry_details::shortTime(kJuly2005), "2005-07-14 10:32");
    EXPECT_EQ(entry_details::shortTime(0), "1969-12-31 21:00");
}

// A folder, a link to it, a small file, a big sparse one, and a file whose
// name needs escaping; every time set by the test.
TEST(DetailsPage, ShowsSizesAndDatesAfterTheNamesAndLinksByTheirTarget)
{
    FixedZone zone;
    TempTree tree;
    const std::string source = tree / "source";
    test_support::makeFolders(source + "/Fotos");
    test_support::makeFolders(tree / "out");
    test_support::writeFile(source + "/a&b.txt", std::string(512, 'x'));
    test_support::writeFile(source + "/disco.iso", "");
    ASSERT_EQ(::truncate((source + "/disco.iso").c_str(), 4700000000), 0);
    ASSERT_EQ(::symlink("Fotos", (source + "/atalho").c_str()), 0);
    setModified(source + "/Fotos", kJuly2005);
    setModified(source + "/a&b.txt", kJuly2005 + 60);
    setModified(source + "/disco.iso", kJuly2005 + 86400);

    DirList list(source);
    list.listName = "Lista";
    list.outDir = tree / "out";
    listing::Options options;
    options.depth = 1;
    options.details = true;
    const platform::Picture dirIcon(resources::folderIconBmp());
    const platform::Picture fileIcon(resources::fileIconBmp());
    const platform::StringList css(resources::styleSheetLines());
    listing::make(list, {dirIcon, fileIcon, css}, options);

    const std::string expected =
        "<link rel='stylesheet' href='res\\estilo.css' type='text/css'>\r\n"
        "<h2>Listando " + source + "</h2>\r\n"
        "<div><a href='#'><i class=dir></i> ..</a></div>\r\n"
        "<div><a href='sub/Fotos/Lista.html'><i class=dir></i> <bdi>Fotos</bdi>"
        "<span class=det>2005-07-14 10:32</span></a></div>\r\n"
        "<div><a href='sub/atalho/Lista.html'><i class=dir></i> <bdi>atalho</bdi>"
        "<span class=det>2005-07-14 10:32</span></a></div>\r\n"
        "<div><i class=arq></i> <bdi>a&amp;b.txt</bdi>"
        "<span class=det>512 B &#183; 2005-07-14 10:33</span></div>\r\n"
        "<div><i class=arq></i> <bdi>disco.iso</bdi>"
        "<span class=det>4,7 GB &#183; 2005-07-15 10:32</span></div>\r\n"
        "<br><hr size=1>\r\n"
        "<div id=info>Listagem gerada com o Ordivex</div>\r\n";
    EXPECT_EQ(test_support::readFile(tree / "out/Lista/Lista.html"), expected);
    // The sub-folder's page lists its ".." alone, without details.
    EXPECT_NE(test_support::readFile(tree / "out/Lista/sub/Fotos/Lista.html")
                  .find("<div><a href='../../Lista.html'><i class=dir></i> ..</a></div>\r\n"),
              std::string::npos);
}

// A folder big enough to be shared out between the helpers (one job) reads
// the same as one read by its walking thread alone (several jobs).
TEST(DetailsPage, BigFolderSharedWithHelpersReadsAsWithout)
{
    TempTree tree;
    const std::string source = tree / "source";
    test_support::makeFolders(source);
    for (int k = 0; k < 4 * entry_details::DetailsReader::kSharedFrom; ++k) {
        const std::string file = source + "/file " + std::to_string(k);
        test_support::writeFile(file, std::string(static_cast<std::size_t>(k * 37), 'x'));
        setModified(file, kJuly2005 + k * 61);
    }
    const platform::Picture dirIcon(resources::folderIconBmp());
    const platform::Picture fileIcon(resources::fileIconBmp());
    const platform::StringList css(resources::styleSheetLines());
    int runs = 0;
    const auto page = [&](int jobs) {
        const std::string out = tree / ("out" + std::to_string(runs++));
        test_support::makeFolders(out);
        listing::Options options;
        options.details = true;
        options.jobs = jobs;
        DirList list(source);
        list.listName = "L";
        list.outDir = out;
        listing::make(list, {dirIcon, fileIcon, css}, options);
        return test_support::readFile(out + "/L/Lista.html");
    };
    const std::string alone = page(4);
    EXPECT_NE(alone.find("> <bdi>file 99</bdi><span class=det>3,7 kB &#183; "), std::string::npos);
    for (int run = 0; run < 3; ++run)
        EXPECT_EQ(page(1), alone);
}

} // namespace
