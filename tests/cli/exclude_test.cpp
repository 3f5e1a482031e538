// --exclude and --exclude-system on a real tree: what a listing leaves out,
// read back from its CSV export and its page tree.

#include "cli/run.h"
#include "case_name.h"
#include "run_cli.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using test_support::TempTree;

namespace {

using test_support::PrintTo;

using Result = test_support::Outcome;
using test_support::runCli;

// The paths of a CSV export whose paths need no quotes.
std::set<std::string> exportedPaths(const std::string& csv)
{
    // A set, so the order of the rows has no say in the comparison and a repeated path counts
    // once.
    std::set<std::string> paths;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line); // the header
    // Each row is cut at its first comma, so a path that held a comma would come back short. A row
    // without any comma is kept whole, as find then gives npos.
    while (std::getline(lines, line))
        paths.insert(line.substr(0, line.find(',')));
    return paths;
}

// A trailing slash marks a folder; the rest become files. The name "cache" stands here as a folder
// at the top and in Fotos/2005 but as a file in Fotos/2006, which is what lets a case tell a
// folders-only pattern from a plain one. The accented letter is two bytes of UTF-8, so a question
// mark that took a single byte would not match "F?rias".
const std::vector<std::string> kTree = {
    "Fotos/", "Fotos/2005/", "Fotos/2005/cache/", "Fotos/2005/cache/x.jpg", "Fotos/2005/a.jpg",
    "Fotos/2006/", "Fotos/2006/cache", "Fotos/.thumbs/", "Fotos/.thumbs/t.jpg", "cache/",
    "Docs/", "Docs/[1] nota.txt", "Docs/nota.tmp", "Docs/F\xC3\xA9rias/", "Docs/F\xC3\xA9rias/f.txt",
    ".hidden",
};

// The slash is cut off before the folder is made. Files get one byte, since the tests here look at
// names and never at contents.
void makeTree(const std::string& root)
{
    for (const std::string& entry : kTree) {
        if (entry.ends_with('/'))
            test_support::makeFolders(root + "/" + entry.substr(0, entry.size() - 1));
        else
            test_support::writeFile(root + "/" + entry, "x");
    }
}

struct ExcludeCase {
    const char* what;
    std::vector<std::string> patterns;
    // Spelled as in kTree but without the trailing slash. The test removes exactly these entries
    // from kTree and works out no sub-trees itself, so each entry below a left-out folder has to
    // be listed too.
    std::set<std::string> leftOut; // with everything below a left-out folder
};

const ExcludeCase kExcludeCases[] = {
    {"a name at any depth", {"cache"}, {"Fotos/2005/cache", "Fotos/2005/cache/x.jpg", "Fotos/2006/cache", "cache"}},
    {"a path from the top", {"Fotos/*/cache"}, {"Fotos/2005/cache", "Fotos/2005/cache/x.jpg", "Fotos/2006/cache"}},
    {"a path with a trailing slash takes folders only", {"Fotos/*/cache/"},
     {"Fotos/2005/cache", "Fotos/2005/cache/x.jpg"}},
    {"a leading slash anchors at the top", {"/cache"}, {"cache"}},
    {"a star does not cross a slash", {"Fotos/*"},
     {"Fotos/2005", "Fotos/2005/cache", "Fotos/2005/cache/x.jpg", "Fotos/2005/a.jpg", "Fotos/2006",
      "Fotos/2006/cache", "Fotos/.thumbs", "Fotos/.thumbs/t.jpg"}},
    {"a star matches a leading dot", {"*thumbs"}, {"Fotos/.thumbs", "Fotos/.thumbs/t.jpg"}},
    {"a set of digits", {"200[6-9]"}, {"Fotos/2006", "Fotos/2006/cache"}},
    {"escaped brackets are themselves", {"\\[1\\]*"}, {"Docs/[1] nota.txt"}},
    {"a question mark takes an accented letter", {"F?rias"}, {"Docs/F\xC3\xA9rias", "Docs/F\xC3\xA9rias/f.txt"}},
    {"several patterns", {"*.tmp", "*.jpg"},
     {"Fotos/2005/cache/x.jpg", "Fotos/2005/a.jpg", "Fotos/.thumbs/t.jpg", "Docs/nota.tmp"}},
    {"a folder hides its whole sub-tree", {"Fotos"},
     {"Fotos", "Fotos/2005", "Fotos/2005/cache", "Fotos/2005/cache/x.jpg", "Fotos/2005/a.jpg",
      "Fotos/2006", "Fotos/2006/cache", "Fotos/.thumbs", "Fotos/.thumbs/t.jpg"}},
    {"patterns are case-sensitive", {"FOTOS", "CACHE"}, {}},
};

class Exclude : public testing::TestWithParam<ExcludeCase> {};

TEST_P(Exclude, LeavesOutWhatThePatternsMatch)
{
    const ExcludeCase& c = GetParam();
    TempTree tree;
    makeTree(tree / "src");
    test_support::makeFolders(tree / "dest");
    // The deepest folder of kTree, Fotos/2005/cache, is three names down, so a depth of 4 cuts
    // nothing off and whatever is absent was left out by a pattern.
    std::vector<std::string> args = {"--depth", "4", "--search", "--export", "csv"};
    for (const std::string& pattern : c.patterns)
        args.insert(args.end(), {"--exclude", pattern});
    // Source, destination and listing name, both folders relative to the tree that is passed as
    // the current folder. The output is then read from dest/L.
    args.insert(args.end(), {"src", "dest", "L"});
    const Result run = runCli(args, tree.path());
    ASSERT_EQ(run.status, 0) << run.err;

    std::set<std::string> expected;
    // Taken by value because the trailing slash is popped from the copy: "Fotos/2005/" becomes
    // "Fotos/2005", the form used both in the export and in leftOut.
    for (std::string entry : kTree) {
        if (entry.ends_with('/'))
            entry.pop_back();
        if (!c.leftOut.contains(entry))
            expected.insert(entry);
    }
    EXPECT_EQ(exportedPaths(test_support::readFile(tree / "dest/L/listagem.csv")), expected);

    // Neither a page nor a mention in the search data.
    const std::string search = test_support::readFile(tree / "dest/L/busca/dados-0001.js");
    for (const std::string& path : c.leftOut) {
        std::string pageFolder = "dest/L";
        // Puts "/sub/" before each name of the path. For "Fotos/2005" the first round has start 0
        // and end 5, the second start 6 and end 10, giving dest/L/sub/Fotos/sub/2005; start is
        // then 11, past the size of 10, and the loop ends. The min turns the npos after the last
        // slash into the size.
        for (std::size_t start = 0, end; start <= path.size(); start = end + 1) {
            end = std::min(path.find('/', start), path.size());
            pageFolder += "/sub/" + path.substr(start, end - start);
        }
        EXPECT_FALSE(fs::exists(test_support::fsPath(tree / pageFolder))) << pageFolder;
        // Names the search data holds as they are: plain ASCII, kept by no
        // other entry.
        const std::string name = path.substr(path.rfind('/') + 1);
        // The cast matters where char is signed: the bytes of an accented letter would be negative
        // there and pass as below 0x80.
        const bool plain = std::all_of(name.begin(), name.end(), [](char b) {
            return static_cast<unsigned char>(b) < 0x80 && b != '[';
        });
        const bool keptElsewhere = std::any_of(expected.begin(), expected.end(), [&](const std::string& kept) {
            return kept == name || kept.ends_with("/" + name);
        });
        if (plain && !keptElsewhere) {
            // The quotes make this a search for the whole name, so a longer name that contains it
            // does no harm.
            EXPECT_EQ(search.find("\"" + name + "\""), std::string::npos) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Exclude, testing::ValuesIn(kExcludeCases), test_support::ByDescription());

TEST(ExcludeSystem, LeavesOutWhatSystemsLeaveAtAnyDepthWhateverTheCase)
{
    TempTree tree;
    const std::vector<std::string> system = {
        "$RECYCLE.BIN/", "RECYCLER/", "System Volume Information/", ".Trash-1000/", ".Trashes/",
        ".Spotlight-V100/", ".fseventsd/", ".TemporaryItems/", "lost+found/", "@eaDir/", "#snapshot/",
        ".DS_Store", "Thumbs.db", "desktop.ini"};
    // Near misses of the system names: no leading dot, an ending added, no "@", no "#". They fail
    // the test if the matching grows too loose.
    const std::vector<std::string> kept = {"Fotos/", "Fotos/trash-1000", "Fotos/Thumbs.db.old",
                                           "Fotos/eaDir/", "Fotos/snapshot"};
    // The empty prefix puts the names at the top of src, the other one a level down.
    for (const std::string entries : {"", "Fotos/"})
        for (const std::string& name : system) {
            const std::string path = tree / ("src/" + entries + name);
            // The name still ends in its slash here, so this makes a folder "inner" inside it.
            // Neither may show up in the export.
            if (name.ends_with('/'))
                test_support::makeFolders(path + "inner");
            else
                test_support::writeFile(path, "x");
        }
    for (const std::string& name : kept)
        if (name.ends_with('/'))
            test_support::makeFolders(tree / ("src/" + name));
        else
            test_support::writeFile(tree / ("src/" + name), "x");
    // The systems fold case, so do their names here (in a folder of their
    // own, as a Windows folder may hold only one of each).
    test_support::makeFolders(tree / "src/Outros/$Recycle.Bin/inner");
    test_support::writeFile(tree / "src/Outros/THUMBS.DB", "x");
    test_support::writeFile(tree / "src/Outros/Desktop.INI", "x");
    test_support::makeFolders(tree / "dest");

    const Result run = runCli({"--depth", "2", "--exclude-system", "--export", "csv", "src", "dest", "L"},
                           tree.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // Outros stays although everything in it is left out: a folder emptied by the exclusion is
    // still an entry.
    std::set<std::string> expected = {"Outros"};
    for (std::string name : kept) {
        if (name.ends_with('/'))
            name.pop_back();
        expected.insert(name);
    }
    EXPECT_EQ(exportedPaths(test_support::readFile(tree / "dest/L/listagem.csv")), expected);
}

TEST(ExcludeOptions, AnEmptyPatternOrOnlyASlashIsABadArgumentAndWritesNothing)
{
    TempTree tree;
    makeTree(tree / "src");
    test_support::makeFolders(tree / "dest");
    // The first list names its type because bare braces alone would leave the loop no element type
    // to deduce.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--exclude", ""}, {"--exclude=/"}, {"--exclude", "//"}, {"--exclude"},
          {"--export", "xml"}, {"--export"}}) {
        std::vector<std::string> args = {"src", "dest", "L"};
        // Added at the end, so that a bare "--exclude" or "--export" really has no value after it.
        args.insert(args.end(), bad.begin(), bad.end());
        const Result run = runCli(args, tree.path());
        EXPECT_EQ(run.status, 2) << args[0];
        // One newline means a one-line message, with no usage text behind it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        // The rounds share one tree, so a file written by one of them would fail the later ones as
        // well.
        EXPECT_TRUE(fs::is_empty(test_support::fsPath(tree / "dest")));
    }
}

} // namespace
