// The shelf of a destination: built from the listings' own records and data,
// each piece checked before it is used; saved by the pages' rules. Its page in
// the browser, on real volumes, is tested in tests/browser.

#include "case_name.h"
#include "links.h"
#include "run_cli.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using test_support::Outcome;
using test_support::runCli;
using test_support::TempTree;

namespace {

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Two sources to list: discoA with a page folder whose name is as hostile as
// names come (its links escaped), discoB with another file.
void makeTwoDiscs(const TempTree& tree)
{
    // The files hold one byte each, which the test of sizes counts on. Apart from "praia", whose
    // ending differs (.jpg in A, .txt in B), no file name is shared, so a name found in the shelf
    // tells which disc it came from.
    test_support::makeFolders(tree / "discoA/Fotos");
    test_support::writeFile(tree / "discoA/Fotos/praia.jpg", "x");
    test_support::writeFile(tree / "discoA/nota.txt", "x");
    // A page folder's name as hostile as names come: its links escaped.
    test_support::makeFolders(tree / "discoA/F\xC3\xA9rias 2005 #1 100% a+b");
    // \xC3\xA9 is é in UTF-8. The escape ends at the "r" because that is no hexadecimal digit; a
    // letter from a to f there would be taken into it.
    test_support::writeFile(tree / "discoA/F\xC3\xA9rias 2005 #1 100% a+b/fundo.txt", "x");
    test_support::makeFolders(tree / "discoB/docs");
    test_support::writeFile(tree / "discoB/docs/praia.txt", "x");
    // The destination has to exist beforehand: the command refuses a folder that is not there.
    test_support::makeFolders(tree / "dest");
}

// Each test gets a fixture of its own, so a tree of its own with both sources and an empty
// destination. A test lists sources with list(), rebuilds with shelf(), then looks at the result
// through page() and data(), which read the disk anew at each call and so show the latest rebuild.
class Shelf : public testing::Test {
protected:
    void SetUp() override { makeTwoDiscs(tree); }
    Outcome list(const std::string& source, const std::string& name, bool search = true)
    {
        // Paths are relative to the tree, which runCli passes as the current folder. At depth 1 a
        // source's own folder and the folders directly in it get their entries listed, and nothing
        // deeper.
        std::vector<std::string> args = {"--quiet", "--depth", "1", source, "dest", name};
        if (search)
            args.insert(args.begin(), "--search");
        return runCli(args, tree.path());
    }
    Outcome shelf() { return runCli({"--shelf", "dest"}, tree.path()); }
    // A failed ASSERT leaves only this method: the test that called it is marked failed but runs
    // on.
    void listBoth()
    {
        ASSERT_EQ(list("discoA", "A").status, 0);
        ASSERT_EQ(list("discoB", "B").status, 0);
    }
    // The shelf's data, every piece.
    std::string data() const
    {
        std::string all;
        // Pieces are numbered from 1 without gaps, and the first number missing ends the loop.
        // With no shelf built the result is empty, so a check that something is absent means
        // little unless the rebuild succeeded first.
        for (int n = 1; fs::exists(test_support::fsPath(tree / piece(n))); ++n)
            all += test_support::readFile(tree / piece(n));
        return all;
    }
    static std::string piece(int n)
    {
        // piece(2) gives "dest/estante/dados-0002.js", 26 characters and the final zero. Even an
        // int of the greatest width fits in the 48.
        char name[48];
        std::snprintf(name, sizeof name, "dest/estante/dados-%04d.js", n);
        return name;
    }
    std::string page() const { return test_support::readFile(tree / "dest/Estante.html"); }

    TempTree tree;
};

TEST_F(Shelf, SearchesEveryListingWithDataAndNamesThoseWithout)
{
    listBoth();
    // Listed without --search, this one has a page to link to but nothing to search, so the shelf
    // must show it in the table and keep it out of the data.
    ASSERT_EQ(list("discoB", "sem busca", false).status, 0);
    test_support::makeFolders(tree / "dest/outra pasta"); // no top page: not a listing
    // A link: not followed. (Wine makes none: the rest is tested there all the same.)
    const bool linked = test_support::makeLink(tree / "dest/A", tree / "dest/atalho");
#ifndef _WIN32
    ASSERT_TRUE(linked);
#endif
    (void)linked;

    const Outcome outcome = shelf();
    // A listing without search data is no failure: the status stays 0 and nothing is said. Damaged
    // data, in DamagedShelf below, gives 3 and a message.
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // Only the shelf's page is printed, not the data files written with it.
    EXPECT_EQ(outcome.out, tree / "dest/Estante.html\n");
    EXPECT_EQ(outcome.err, "");
    const std::string shown = page();
    EXPECT_TRUE(contains(shown, "<tr><td><a href=\"./A/Lista.html\">A</a></td>")) << shown;
    EXPECT_TRUE(contains(shown, "<tr><td><a href=\"./B/Lista.html\">B</a></td>")) << shown;
    EXPECT_TRUE(contains(shown, "<a href=\"./sem busca/Lista.html\">sem busca</a></td><td class=\"sem\" "
                                "colspan=\"9\">sem dados de busca</td>"))
        << shown;
    EXPECT_TRUE(contains(shown, "<td>" + tree / "discoA" + "</td>")) << shown;
    EXPECT_FALSE(contains(shown, "atalho"));
    EXPECT_FALSE(contains(shown, "outra pasta"));

    const std::string all = data();
    // Listings with data are numbered from 0, and these numbers tie the folders in the data to
    // their listing: the folder link checked below ends in 0, for A.
    EXPECT_TRUE(contains(all, "ordivexBusca.lista(0,\"A\",")) << all;
    EXPECT_TRUE(contains(all, "ordivexBusca.lista(1,\"B\",")) << all;
    EXPECT_TRUE(contains(all, "\"praia.jpg\"")) << all;
    EXPECT_TRUE(contains(all, "\"praia.txt\"")) << all;
    EXPECT_TRUE(contains(all, "\"fundo.txt\"")) << all;
    // In a link "#" becomes %23, "%" becomes %25 and é its two bytes, %C3%A9, while spaces and "+"
    // stay as they are. A bare "#" would end the path and start a fragment.
    EXPECT_TRUE(contains(all, "\"sub/F%C3%A9rias 2005 %231 100%25 a+b/Lista.html\",0);")) << all;
    EXPECT_FALSE(contains(all, "sem busca"));
    // B's folders follow A's: its IDs moved past them, its links below its folder.
    EXPECT_TRUE(contains(all, "ordivexBusca.pasta(2,")) << all;
    EXPECT_TRUE(contains(all, "\"./B/\"")) << all;
}

TEST_F(Shelf, AListingRunWithTheOptionRebuildsTheShelfAfterwards)
{
    ASSERT_EQ(list("discoA", "A").status, 0);
    const Outcome outcome =
        runCli({"--quiet", "--search", "--depth", "1", "--shelf", "discoB", "dest", "B"}, tree.path());
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // The listing's page is printed first and the shelf's second, even with --quiet. The shelf
    // must come second in the work too, or B would be missing from the data checked next.
    EXPECT_EQ(outcome.out, tree / "dest/B/Lista.html\n" + tree / "dest/Estante.html\n");
    EXPECT_TRUE(contains(data(), "\"praia.jpg\""));
    EXPECT_TRUE(contains(data(), "\"praia.txt\""));
}

TEST_F(Shelf, WithSizesTheRecordAddsUpTheFilesListed)
{
    // Three files of a byte each on the pages, at any number of jobs; the
    // one below the depth is on no page.
    test_support::makeFolders(tree / "discoA/Fotos/fundo");
    // Eight bytes, so that counting this file by mistake would show: the total would be 11 instead
    // of 3.
    test_support::writeFile(tree / "discoA/Fotos/fundo/longe.txt", "xxxxxxxx");
    // Each number of jobs gets a listing of its own, J1 and J4, so the second run cannot pass on
    // files the first one left.
    for (const char* jobs : {"1", "4"}) {
        const std::string name = std::string("J") + jobs;
        ASSERT_EQ(runCli({"--quiet", "--search", "--details", "-j", jobs, "--depth", "1", "discoA", "dest", name},
                         tree.path())
                      .status,
                  0);
        const std::string record = test_support::readFile(tree / ("dest/" + name + "/busca/registro.txt"));
        // The line breaks at both ends make the match exact: the three lines must stand together
        // in this order, and "tamanho 30" would not pass for 3.
        EXPECT_TRUE(contains(record, "\npastas 3\narquivos 3\ntamanho 3\n")) << record;
        EXPECT_TRUE(contains(test_support::readFile(tree / ("dest/" + name + "/busca.html")),
                             "Tamanho dos arquivos: <bdi>3 B</bdi>"));
    }
    ASSERT_EQ(list("discoB", "sem tamanhos").status, 0);
    // Without --details no size is known, so the record has no such line at all, rather than one
    // with a zero.
    EXPECT_FALSE(contains(test_support::readFile(tree / "dest/sem tamanhos/busca/registro.txt"), "\ntamanho "));
    ASSERT_EQ(shelf().status, 0);
    EXPECT_TRUE(contains(page(), "<td class=\"num\">3 (3 B)</td></tr>")) << page();
}

TEST_F(Shelf, ARemovedListingIsGoneAtTheNextRebuild)
{
    listBoth();
    ASSERT_EQ(shelf().status, 0);
    // Removed by hand, with no command told of it: the rebuild has to go by the folders it finds,
    // not by what the last shelf held.
    fs::remove_all(test_support::fsPath(tree / "dest/B"));
    ASSERT_EQ(shelf().status, 0);
    EXPECT_FALSE(contains(page(), "./B/"));
    EXPECT_FALSE(contains(data(), "praia.txt"));
    EXPECT_TRUE(contains(data(), "praia.jpg"));
}

TEST_F(Shelf, AShelfThatShrankRemovesThePiecesPastItsLast)
{
    listBoth();
    ASSERT_EQ(shelf().status, 0);
    // As a shelf of three pieces before it would have left them.
    test_support::writeFile(tree / "dest/estante/dados-0002.js", "old");
    test_support::writeFile(tree / "dest/estante/dados-0003.js", "old");
    ASSERT_EQ(shelf().status, 0);
    // Two listings this small fit in one piece, so pieces 2 and 3 are past the end and must go,
    // while the first must stay.
    EXPECT_TRUE(fs::exists(test_support::fsPath(tree / piece(1))));
    EXPECT_FALSE(fs::exists(test_support::fsPath(tree / piece(2))));
    EXPECT_FALSE(fs::exists(test_support::fsPath(tree / piece(3))));
    // Nothing but a regular file is removed.
    test_support::writeFile(tree / "elsewhere.js", "keep");
    // The target comes first and the link second. The name is free because the rebuild above has
    // just removed piece 2.
    ASSERT_LINK(tree / "elsewhere.js", tree / piece(2));
    ASSERT_EQ(shelf().status, 0);
    // The link itself stays, not just its target, and the rebuild still succeeds: a leftover it
    // will not remove is not a failure.
    EXPECT_TRUE(fs::is_symlink(test_support::fsPath(tree / piece(2))));
    EXPECT_EQ(test_support::readFile(tree / "elsewhere.js"), "keep");
}

TEST_F(Shelf, AnUnchangedShelfAndAnUnchangedListingRewriteNothing)
{
    listBoth();
    ASSERT_EQ(shelf().status, 0);
    test_support::ageTree(tree / "dest");
    // Taken after ageTree and before both commands run again, so a difference found below can come
    // only from them.
    const auto before = test_support::fileTimes(tree / "dest");
    ASSERT_EQ(list("discoA", "A").status, 0);
    ASSERT_EQ(shelf().status, 0);
    // The map is keyed by path below dest, so a file added or removed fails this as well as one
    // rewritten.
    EXPECT_EQ(test_support::fileTimes(tree / "dest"), before);
    // The search page, its data and the record among them.
    EXPECT_TRUE(before.count("A/busca.html") && before.count("A/busca/dados-0001.js") &&
                before.count("A/busca/registro.txt") && before.count("estante/dados-0001.js"));
}

TEST_F(Shelf, AListingChangedSinceIsTakenAsItIsNow)
{
    listBoth();
    ASSERT_EQ(shelf().status, 0);
    test_support::writeFile(tree / "discoA/novo.txt", "x");
    // The shelf is built from what the listings hold, not from the sources, so the new file gets
    // there only after A is listed again.
    ASSERT_EQ(list("discoA", "A").status, 0);
    ASSERT_EQ(shelf().status, 0);
    EXPECT_TRUE(contains(data(), "\"novo.txt\""));
}

// Damage done to listing A's data after it was written.
struct Damage {
    const char* what;
    std::function<void(const TempTree&)> apply;
    const char* reason; // in the message that names A
    bool link = false;  // a link to B's piece in place of A's: apply() removes A's
};

// Hands the file's whole contents to change, which may alter or resize them freely, then removes
// the file and writes the result as a new one. The reading has to come first, since the removal
// leaves nothing to read.
void edit(const TempTree& tree, const std::string& file, const std::function<void(std::string&)>& change)
{
    std::string bytes = test_support::readFile(tree / file);
    change(bytes);
    fs::remove(test_support::fsPath(tree / file));
    test_support::writeFile(tree / file, bytes);
}

// Each row touches A alone and leaves B as it was written, because the test also requires B to
// stay searchable.
const Damage kDamages[] = {
    {"a piece cut short",
     [](const TempTree& t) { edit(t, "dest/A/busca/dados-0001.js", [](std::string& b) { b.resize(b.size() - 9); }); },
     "dados-0001.js: "},
    {"a piece emptied", [](const TempTree& t) { edit(t, "dest/A/busca/dados-0001.js", [](std::string& b) { b.clear(); }); },
     "dados-0001.js: 0 bytes, recorded"},
    {"a piece edited by one letter",
     [](const TempTree& t) {
         // The length stays the same, so comparing sizes cannot notice this; only the digest can.
         // The piece must contain "praia", which A's praia.jpg provides: find() would otherwise
         // give npos, no valid index.
         edit(t, "dest/A/busca/dados-0001.js", [](std::string& b) { b[b.find("praia")] = 'P'; });
     },
     "dados-0001.js: its digest is not the one recorded"},
    {"code appended to a piece",
     [](const TempTree& t) { edit(t, "dest/A/busca/dados-0001.js", [](std::string& b) { b += "alert(1);\n"; }); },
     "dados-0001.js: larger than recorded"},
    {"a piece taken from another listing",
     [](const TempTree& t) {
         // copy_file does not overwrite by default and throws if the target exists, so A's piece
         // is removed first.
         fs::remove(test_support::fsPath(t / "dest/A/busca/dados-0001.js"));
         fs::copy_file(test_support::fsPath(t / "dest/B/busca/dados-0001.js"),
                       test_support::fsPath(t / "dest/A/busca/dados-0001.js"));
     },
     "dados-0001.js: "},
    {"the whole data taken from another listing",
     [](const TempTree& t) {
         // Pieces and record both come from B and still agree with each other, so sizes and
         // digests all match. What must be noticed is that they do not belong to this listing.
         fs::remove_all(test_support::fsPath(t / "dest/A/busca"));
         fs::copy(test_support::fsPath(t / "dest/B/busca"), test_support::fsPath(t / "dest/A/busca"));
     },
     "its search data is another listing's"},
    {"a piece removed", [](const TempTree& t) { fs::remove(test_support::fsPath(t / "dest/A/busca/dados-0001.js")); },
     "dados-0001.js: cannot be read: No such file or directory"},
    {"a link in place of a piece",
     [](const TempTree& t) { fs::remove(test_support::fsPath(t / "dest/A/busca/dados-0001.js")); },
     "dados-0001.js: cannot be read: ", true},
    {"a count in the record edited",
     [](const TempTree& t) {
         // "\narquivos " is 10 characters long, so the 1 goes in just before the number: A's
         // "arquivos 3" becomes "arquivos 13". The pieces are untouched and pass their own checks;
         // only counting their entries shows the difference.
         edit(t, "dest/A/busca/registro.txt", [](std::string& b) { b.insert(b.find("\narquivos ") + 10, "1"); });
     },
     "its data does not hold the entries its record counts"},
    {"the record cut short",
     [](const TempTree& t) { edit(t, "dest/A/busca/registro.txt", [](std::string& b) { b.resize(b.size() / 2); }); },
     "its record is malformed"},
    {"the record replaced by script",
     [](const TempTree& t) { edit(t, "dest/A/busca/registro.txt", [](std::string& b) { b = "alert(1)\n"; }); },
     "its record is not one this program writes"},
};

// Parameterised, so not derived from Shelf: its test makes the tree and both listings itself.
class DamagedShelf : public testing::TestWithParam<Damage> {};

TEST_P(DamagedShelf, LeavesThatListingOutOfTheSearchAndSaysWhy)
{
    TempTree tree;
    makeTwoDiscs(tree);
    // The source is "disco" and the listing's name joined: discoA is listed as A, discoB as B.
    for (const char* name : {"A", "B"}) {
        const std::string source = std::string("disco") + name;
        ASSERT_EQ(runCli({"--quiet", "--search", "--depth", "1", source, "dest", name}, tree.path()).status, 0);
    }
    GetParam().apply(tree);
    if (GetParam().link) {
        // The link leads to a file that exists and can be read. The message expected is still
        // "cannot be read", not one about size or digest, which shows that the link is refused
        // before any content is compared.
        ASSERT_LINK(tree / "dest/B/busca/dados-0001.js", tree / "dest/A/busca/dados-0001.js");
    }

    const Outcome outcome = runCli({"--shelf", "dest"}, tree.path());
    // Status 3 means that the shelf was written but lacks something: its page is printed and B can
    // be searched. Failure to write gives 1 and refused arguments give 2.
    EXPECT_EQ(outcome.status, 3);
    EXPECT_EQ(outcome.out, tree / "dest/Estante.html\n");
    const std::string named = "ordivex-cli: cannot search listing 'A': ";
    // The start names the listing and the end says what becomes of it; only the reason between
    // them changes from row to row.
    EXPECT_TRUE(outcome.err.starts_with(named) && contains(outcome.err, GetParam().reason) &&
                outcome.err.ends_with("; it is left out of the shelf\n"))
        << outcome.err;
    // One line break means one message: the first problem found in a listing speaks for it, and B
    // causes none.
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    const std::string data = test_support::readFile(tree / "dest/estante/dados-0001.js");
    EXPECT_FALSE(contains(data, "./A/")) << data;
    EXPECT_FALSE(contains(data, "nota.txt")) << data;
    EXPECT_FALSE(contains(data, "alert")) << data;
    // B is number 0 here, though it is 1 when A is sound: a listing left out takes no number, so
    // the numbers in the data have no gaps.
    EXPECT_TRUE(contains(data, "ordivexBusca.lista(0,\"B\",")) << data;
    EXPECT_TRUE(contains(data, "\"praia.txt\"")) << data;
    const std::string page = test_support::readFile(tree / "dest/Estante.html");
    // A leaves the search but not the table: its pages can still be opened, and its row says the
    // data is damaged.
    EXPECT_TRUE(contains(page, "<a href=\"./A/Lista.html\">A</a>")) << page;
    EXPECT_TRUE(contains(page, "danificados")) << page;
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedShelf, testing::ValuesIn(kDamages), test_support::ByDescription());

// A listing's folder table and index are for its own page: the shelf makes
// its own from the pieces it checked, so whatever they hold never reaches it.
TEST_F(Shelf, MakesItsOwnIndexAndFolderTableFromTheCheckedNames)
{
    listBoth();
    for (const char* added : {"dest/A/busca/pastas-0001.js", "dest/A/busca/indice-0001.js"}) {
        // writeFile would create a missing file without complaint, so the names are checked first.
        // If a listing stopped writing them, the test would otherwise pass without replacing
        // anything the shelf might read.
        ASSERT_TRUE(fs::exists(test_support::fsPath(tree / added))) << added;
        test_support::writeFile(tree / added, "alert(1);\n");
    }
    const Outcome outcome = shelf();
    // Replacing these two files is not even reported, unlike a change to a piece or to the record:
    // the shelf does not depend on them.
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const std::string table = test_support::readFile(tree / "dest/estante/pastas-0001.js");
    const std::string index = test_support::readFile(tree / "dest/estante/indice-0001.js");
    EXPECT_FALSE(contains(table + index, "alert")) << table << index;
    EXPECT_TRUE(contains(table, "ordivexBusca.lista(0,\"A\",")) << table;
    EXPECT_TRUE(contains(table, "ordivexBusca.lista(1,\"B\",")) << table;
    // B's folders follow A's, numbered on, with the number of their first entry.
    EXPECT_TRUE(contains(table, "ordivexBusca.pasta(3,")) << table;
    // The 1 after the link is B's number in the shelf, as given by lista(1,"B",...) above.
    EXPECT_TRUE(contains(table, "\"sub/docs/Lista.html\",1,5);\n")) << table;
    EXPECT_TRUE(table.ends_with("ordivexBusca.avulsos(\"\");\n")) << table;
    // "praia" in A's and in B's names.
    EXPECT_TRUE(contains(index, "\"pra\",\"")) << index;
    EXPECT_TRUE(contains(page(), "inicios: [0,")) << page();
}

TEST_F(Shelf, ALinkOrAFolderWhereTheShelfGoesIsNeverWrittenThrough)
{
    listBoth();
    test_support::writeFile(tree / "elsewhere.html", "keep");
    // Only the page's place is taken by a link here; the data folder is still free, so the failure
    // can be about nothing but the page.
    ASSERT_LINK(tree / "elsewhere.html", tree / "dest/Estante.html");
    Outcome outcome = shelf();
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.err.starts_with("ordivex-cli: Cannot create file " + tree / "dest/Estante.html"))
        << outcome.err;
    EXPECT_EQ(test_support::readFile(tree / "elsewhere.html"), "keep");

    fs::remove(test_support::fsPath(tree / "dest/Estante.html"));
    // Page link and data folder both go, so that the second half starts clean and fails for the
    // folder's link alone. remove_all accepts a folder that is not there.
    fs::remove_all(test_support::fsPath(tree / "dest/estante"));
    test_support::makeFolders(tree / "elsewhere");
    ASSERT_LINK(tree / "elsewhere", tree / "dest/estante");
    outcome = shelf();
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.err.starts_with("ordivex-cli: Cannot create file " + tree / "dest/estante/dados-0001.js"))
        << outcome.err;
    EXPECT_TRUE(fs::is_empty(test_support::fsPath(tree / "elsewhere")));
    // The data is written before the page, so when its first piece fails no page is left pointing
    // to data that does not exist.
    EXPECT_FALSE(fs::exists(test_support::fsPath(tree / "dest/Estante.html")));
}

TEST_F(Shelf, TakesDestinationAloneAndNoListingOption)
{
    // How many names follow --shelf decides what is asked. One is a destination whose shelf is
    // rebuilt alone, so listing options are refused; none or two count as an incomplete listing;
    // three are a full one. That may not be called "estante", because its folder would be the one
    // holding the shelf's data.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--shelf"}, "cannot list: expected SOURCE DESTINATION NAME, got 0 arguments"},
        {{"--shelf", "nowhere"}, "cannot write into 'nowhere': not an existing folder"},
        {{"--shelf", ""}, "cannot write into '': an empty path names no folder"},
        {{"--shelf", "--depth", "1", "dest"}, "cannot rebuild the shelf alone: it takes no listing option"},
        {{"--shelf", "--search", "dest"}, "cannot rebuild the shelf alone: it takes no listing option"},
        {{"--shelf", "--exclude-system", "dest"}, "cannot rebuild the shelf alone: it takes no listing option"},
        {{"--shelf", "--archives", "dest"}, "cannot rebuild the shelf alone: it takes no listing option"},
        {{"--shelf", "--export", "csv", "dest"}, "cannot rebuild the shelf alone: it takes no listing option"},
        {{"--shelf", "dest", "B"}, "cannot list: expected SOURCE DESTINATION NAME, got 2 arguments"},
        {{"--shelf", "--search", "discoA", "dest", "estante"},
         "cannot name the listing 'estante': with --shelf, the shelf keeps its data there"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = runCli(c.args, tree.path());
        EXPECT_EQ(outcome.status, 2) << c.message;
        EXPECT_TRUE(contains(outcome.err, c.message)) << outcome.err;
        // SetUp leaves dest empty, so this shows that a refused command writes nothing. The cases
        // share one tree: whatever an earlier one left would fail the later ones too.
        EXPECT_TRUE(fs::is_empty(test_support::fsPath(tree / "dest")));
    }
    // Quiet is not a listing option, so it is accepted. This runs last because it succeeds, and so
    // writes into the dest that the loop needs empty. A destination without listings is no error
    // either.
    const Outcome quiet = runCli({"-q", "--shelf", "dest"}, tree.path());
    EXPECT_EQ(quiet.status, 0) << quiet.err;
}

TEST_F(Shelf, HostileListingNamesShowAsTextAndLinkToTheirFolder)
{
    // One name is written three ways: as HTML text, as a link and as a JavaScript string. "100%
    // #1?" shows unchanged as text, but its link is "./100%25 %231%3F/". The leading "./" makes
    // "javascript:alert(1)" a path instead of a scheme. A lone \xE9 is not UTF-8: it shows as the
    // replacement character, &#65533;, yet its link keeps the byte as %E9 and still reaches the
    // folder.
    const struct {
        std::string name;
        std::string row;  // its cell in the table
        std::string base; // its folder in the shelf's data
    } cases[] = {
#ifndef _WIN32
        {"<b>Disco \"1\" & 'x'",
         "<a href=\"./&lt;b&gt;Disco &quot;1&quot; &amp; &#39;x&#39;/Lista.html\">"
         "&lt;b&gt;Disco &quot;1&quot; &amp; &#39;x&#39;</a>",
         "\"./\\u003Cb\\u003EDisco \\\"1\\\" \\u0026 'x'/\""},
        {"javascript:alert(1)", "<a href=\"./javascript:alert(1)/Lista.html\">javascript:alert(1)</a>",
         "\"./javascript:alert(1)/\""},
        {"100% #1?", "<a href=\"./100%25 %231%3F/Lista.html\">100% #1?</a>", "\"./100%25 %231%3F/\""},
        {"caf\xE9", "<a href=\"./caf%E9/Lista.html\">caf&#65533;</a>", "\"./caf%E9/\""},
#else
        // Names Windows allows.
        {"Disco & 'x' {1}", "<a href=\"./Disco &amp; &#39;x&#39; {1}/Lista.html\">Disco &amp; &#39;x&#39; {1}</a>",
         "\"./Disco \\u0026 'x' {1}/\""},
        {"100% #1", "<a href=\"./100%25 %231/Lista.html\">100% #1</a>", "\"./100%25 %231/\""},
#endif
        {"F\xC3\xA9rias \xE6\x97\xA5\xE6\x9C\xAC", "<a href=\"./F%C3%A9rias %E6%97%A5%E6%9C%AC/Lista.html\">F&#233;rias &#26085;&#26412;</a>",
         "\"./F%C3%A9rias %E6%97%A5%E6%9C%AC/\""},
    };
    // All the names are listed into the same destination before a single rebuild, so each must
    // come out right with the others around it.
    for (const auto& c : cases)
        ASSERT_EQ(list("discoA", c.name).status, 0) << c.name;
    ASSERT_EQ(shelf().status, 0);
    const std::string shown = page();
    const std::string all = data();
    for (const auto& c : cases) {
        // The match runs from the start of the row to the end of its first cell, so nothing
        // unescaped can stand before or after the link.
        EXPECT_TRUE(contains(shown, "<tr><td>" + c.row + "</td>")) << c.row << "\n" << shown;
        EXPECT_TRUE(contains(all, c.base)) << c.base << "\n" << all;
    }
}

} // namespace
