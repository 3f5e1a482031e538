// A small source tree catalogued at depths 0, 1 and 2, with and without files,
// compared byte for byte with the trees kept in tests/fixtures/golden/expected.
// Set ORDIVEX_UPDATE_GOLDEN=1 to write the expected trees afresh (then review
// the diff by eye before committing it).
//
// On Windows the source is the same tree with the names Windows forbids given
// legal twins (golden/windows/source.txt); the pages those names change are
// kept in golden/windows/expected, every other page is the same file as on
// Linux, and headings, which show paths joined with "\", are compared with
// "/" in their place.

#include "engine/Dirlist.h"
#include "engine/listing.h"
#include "case_name.h"
#include "resources/icons.h"
#include "resources/stylesheet.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

namespace fs = std::filesystem;
using test_support::TempTree;

namespace {

using test_support::PrintTo;

const std::string kGolden = std::string(ORDIVEX_FIXTURES) + "/golden";
const std::string kRes = std::string(ORDIVEX_FIXTURES) + "/res";
#ifdef _WIN32
const std::string kTwins = kGolden + "/windows";
#endif

void buildSource(const std::string& root)
{
#ifdef _WIN32
    std::ifstream manifest(test_support::fsPath(kTwins + "/source.txt"));
#else
    std::ifstream manifest(kGolden + "/source.txt");
#endif
    ASSERT_TRUE(manifest) << "missing source.txt";
    std::string line;
    while (std::getline(manifest, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::string relative = line.substr(2);
        if (line[0] == 'd')
            test_support::makeFolders(root + "/" + relative);
        else
            test_support::writeFile(root + "/" + relative, relative + "\n");
    }
}

// Every path below root, folders with a trailing "/", one a line, sorted.
std::string treeListing(const std::string& root)
{
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        paths.push_back(test_support::genericText(fs::relative(entry.path(), root)) +
                        (entry.is_directory() ? "/" : ""));
    std::sort(paths.begin(), paths.end());
    std::string listing;
    for (const std::string& path : paths)
        listing += path + "\n";
    return listing;
}

// The page a test expects: the Windows twin where there is one.
std::string expectedPage(const std::string& caseName, const std::string& relative)
{
#ifdef _WIN32
    const std::string twin = kTwins + "/expected/" + caseName + "/pages/" + relative;
    if (fs::exists(test_support::fsPath(twin)))
        return test_support::readFile(twin);
#endif
    return test_support::readFile(kGolden + "/expected/" + caseName + "/pages/" + relative);
}

// The page with its heading's path separators written as "/".
std::string withPortableHeading(std::string page)
{
    const std::size_t start = page.find("\r\n<h2>Listando ");
    const std::size_t end = page.find("</h2>\r\n", start);
    if (start != std::string::npos && end != std::string::npos)
        std::replace(page.begin() + static_cast<std::ptrdiff_t>(start),
                     page.begin() + static_cast<std::ptrdiff_t>(end), '\\', '/');
    return page;
}

// Runs in a scratch folder with the source at "source" and the pages going to
// "out", both relative, so the headings do not depend on where the test runs.
class ScratchFolder {
public:
    ScratchFolder() : previous_(fs::current_path()) { fs::current_path(tree_.path()); }
    ~ScratchFolder() { fs::current_path(previous_); }

private:
    TempTree tree_;
    fs::path previous_;
};

struct GoldenCase {
    const char* what; // also the expected tree's folder
    bool listFiles;
    std::int32_t maxLevel;
};

// Each case with one thread and with eight: the bytes must not depend on it.
class Golden : public testing::TestWithParam<std::tuple<GoldenCase, int>> {
protected:
    const GoldenCase& golden() const { return std::get<0>(GetParam()); }
    int jobs() const { return std::get<1>(GetParam()); }
};

TEST_P(Golden, PageTreeIsByteForByteTheExpectedOne)
{
    ScratchFolder scratch;
    buildSource("source");
    test_support::makeFolders("out");
    const auto sourceBefore = test_support::snapshot("source");

    DirList list("source");
    list.listName = "Catalogo";
    list.outDir = "out";
    const platform::Picture dirIcon(resources::folderIconBmp());
    const platform::Picture fileIcon(resources::fileIconBmp());
    const platform::StringList css(resources::styleSheetLines());
    listing::Options options;
    options.listFiles = golden().listFiles;
    options.depth = golden().maxLevel;
    options.jobs = jobs();
    listing::make(list, {dirIcon, fileIcon, css}, options);

    EXPECT_EQ(test_support::snapshot("source"), sourceBefore) << "the source tree was written to";

    const std::string expected = kGolden + "/expected/" + golden().what;
    const std::string listing = treeListing("out/Catalogo");
    if (std::getenv("ORDIVEX_UPDATE_GOLDEN") != nullptr) {
        fs::remove_all(expected);
        test_support::makeFolders(expected);
        test_support::writeFile(expected + "/tree.txt", listing);
    }
    EXPECT_EQ(listing, test_support::readFile(expected + "/tree.txt"));

    for (const auto& entry : fs::recursive_directory_iterator("out/Catalogo")) {
        if (entry.is_directory())
            continue;
        const std::string relative = test_support::genericText(fs::relative(entry.path(), "out/Catalogo"));
        const std::string actual = test_support::readFile(test_support::genericText(entry.path()));
        const std::string file = test_support::genericText(entry.path().filename());
        if (file == "Lista.html") {
            const std::string kept = expected + "/pages/" + relative;
            if (std::getenv("ORDIVEX_UPDATE_GOLDEN") != nullptr) {
                test_support::makeFolders(fs::path(kept).parent_path().string());
                test_support::writeFile(kept, actual);
            }
            EXPECT_EQ(withPortableHeading(actual), expectedPage(golden().what, relative)) << relative;
        } else {
            EXPECT_EQ(actual, test_support::readFile(kRes + "/" + file)) << relative;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, Golden,
                         testing::Combine(testing::Values(GoldenCase{"depth0-files", true, 0},
                                                          GoldenCase{"depth0-folders", false, 0},
                                                          GoldenCase{"depth1-files", true, 1},
                                                          GoldenCase{"depth1-folders", false, 1},
                                                          GoldenCase{"depth2-files", true, 2},
                                                          GoldenCase{"depth2-folders", false, 2}),
                                          testing::Values(1, 8)),
                         [](const testing::TestParamInfo<std::tuple<GoldenCase, int>>& info) {
                             return test_support::caseName(std::get<0>(info.param).what) + "_jobs" +
                                    std::to_string(std::get<1>(info.param));
                         });

} // namespace
