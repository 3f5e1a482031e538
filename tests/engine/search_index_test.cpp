// The search page's data: how names become script strings, how entries find
// their pages, and how the data is cut into pieces. What the page does with it
// is tested in the browser.

#include "engine/Dirlist.h"
#include "engine/in_walk_order.h"
#include "engine/page_writer.h"
#include "engine/walk.h"
#include "engine/search_index.h"
#include "resources/icons.h"
#include "resources/stylesheet.h"
#include "platform/path.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

using test_support::TempTree;

namespace {

listing_record::Record recordOf(const std::string& source)
{
    listing_record::Record record;
    record.source = source;
    record.date = "2026-12-25 10:00";
    return record;
}

std::string scriptString(std::string_view bytes)
{
    std::string out;
    search_index::appendScriptString(out, bytes);
    return out;
}

TEST(ScriptString, HoldsOnlyAsciiAndNothingThatEndsTheScriptOrTheString)
{
    const struct {
        std::string_view bytes;
        const char* written;
    } cases[] = {
        {"plain name.txt", R"("plain name.txt")"},
        {R"(say "hi" \ 'x')", R"("say \"hi\" \\ 'x'")"},
        {"</script><!--&", R"("\u003C/script\u003E\u003C!--\u0026")"},
        {"line\nbreak\r\t\x7F", R"("line\u000Abreak\u000D\u0009\u007F")"},
        {"F\xC3\xA9rias", R"("F\u00E9rias")"},
        {"\xE2\x80\xA8\xE2\x80\xA9", R"("\u2028\u2029")"},             // line separators
        {"\xF0\x9F\x98\x80", R"("\uD83D\uDE00")"},                     // a surrogate pair
        {"caf\xE9 \xC3", R"("caf\uFFFD \uFFFD")"},                     // not UTF-8
        {"\xED\xA0\x80", R"("\uFFFD\uFFFD\uFFFD")"},                   // an encoded surrogate
        {"a\xC2\x85" "b", R"("a\uFFFDb")"},                                 // a C1 control
    };
    for (const auto& c : cases)
        EXPECT_EQ(scriptString(c.bytes), c.written) << c.bytes;
}

// With one job and with several: the data must not depend on it.
class Index : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        test_support::makeFolders(source() + "/Fotos/2005/julho");
        test_support::makeFolders(source() + "/100% #1");
        test_support::writeFile(source() + "/Fotos/2005/praia.jpg", "x");
        test_support::writeFile(source() + "/nota.txt", "x");
        test_support::makeFolders(tree / "out");
    }
    std::string source() const { return tree / "src"; }
    std::string top() const { return tree / "out/L"; }

    // The pieces as written, in order.
    std::vector<std::string> run(std::int32_t depth, std::size_t pieceBytes,
                                 search_index::SearchIndex** kept = nullptr)
    {
        index = std::make_unique<search_index::SearchIndex>(tree / "out", "L", depth, pieceBytes);
        walk::InWalkOrder inOrder(*index);
        page_writer::PageWriter pages(depth, {false, true});
        walk::Options options;
        options.maxLevel = depth;
        options.jobs = GetParam();
        options.listeners = {&pages, &inOrder};
        DirList list(source());
        list.listName = "L";
        list.outDir = tree / "out";
        const platform::Picture dirIcon(resources::folderIconBmp());
        const platform::Picture fileIcon(resources::fileIconBmp());
        const platform::StringList css(resources::styleSheetLines());
        walk::run(list, {dirIcon, fileIcon, css}, options);
        index->finish("<p>{{ORIGEM}}</p>{{PECAS}} {{ITENS}}", recordOf(source()));
        if (kept != nullptr)
            *kept = index.get();
        std::vector<std::string> pieces;
        for (std::size_t n = 1; n <= index->pieces(); ++n)
            pieces.push_back(test_support::readFile(top() + "/" + search_index::pieceFile(n)));
        return pieces;
    }

    TempTree tree;
    std::unique_ptr<search_index::SearchIndex> index;
};

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A path as a script string holds it: each "\" (the Windows separator) doubled.
std::string scripted(const std::string& path)
{
    std::string text;
    for (char c : path) {
        if (c == '\\')
            text.push_back('\\');
        text.push_back(c);
    }
    return text;
}

TEST_P(Index, EntriesLinkToTheirOwnPageOrTheOneThatListsThem)
{
    const std::vector<std::string> pieces = run(1, search_index::kPieceBytes);
    ASSERT_EQ(pieces.size(), 1u);
    const std::string& data = pieces[0];
    // Children first: each sub-folder's page gets its ID before the top does.
    EXPECT_TRUE(contains(data, "\"" + scripted(platform::joinPath(source(), "Fotos")) +
                                   "\",\"sub/Fotos/Lista.html\");\n"));
    // Links escaped as the pages' links are; the browser makes the space %20.
    EXPECT_TRUE(contains(data, "\"" + scripted(platform::joinPath(source(), "100% #1")) +
                                   "\",\"sub/100%25 %231/Lista.html\");\n"));
    EXPECT_TRUE(contains(data, "\"" + scripted(source()) + "\",\"Lista.html\");\n"));
    // At depth 1, 2005 is listed on Fotos's page and has no page of its own.
    EXPECT_TRUE(contains(data, "[\"2005\"],[0,-1]);\n"));
    // The top's two sub-folders come first and point at their pages (IDs 0, 1
    // in the order the walk met them); "nota.txt" is a file.
    const std::size_t topAt = data.find("\"Lista.html\");\n");
    ASSERT_NE(topAt, std::string::npos);
    const std::string topCall = data.substr(topAt);
    EXPECT_TRUE(contains(topCall, "[\"100% #1\",\"Fotos\",\"nota.txt\"],[0,")) << topCall;
    EXPECT_FALSE(contains(data, "\"..\""));
    EXPECT_TRUE(data.ends_with("ordivexBusca.fim(1);\n"));
    EXPECT_EQ(index->entries(), 4u); // ".." is no entry of the search

    const std::string page = test_support::readFile(top() + "/busca.html");
    EXPECT_EQ(page, "<p>" + source() + "</p>1 4");
    EXPECT_TRUE(contains(test_support::readFile(top() + "/Lista.html"),
                         "</h2>\r\n<p><a href='busca.html'>Buscar na listagem</a></p>\r\n"));
    EXPECT_FALSE(contains(test_support::readFile(top() + "/sub/Fotos/Lista.html"), "busca.html"));
}

TEST_P(Index, SmallPiecesCutCallsAndDefineEveryFolderBeforeItsUse)
{
    const std::vector<std::string> pieces = run(2, 1);
    ASSERT_GT(pieces.size(), 4u);
    std::set<std::string> defined;
    std::size_t names = 0;
    for (std::size_t n = 0; n < pieces.size(); ++n) {
        const std::string& piece = pieces[n];
        EXPECT_TRUE(piece.ends_with("ordivexBusca.fim(" + std::to_string(n + 1) + ");\n")) << piece;
        std::size_t at = 0;
        while ((at = piece.find("ordivexBusca.", at)) != std::string::npos) {
            at += 13;
            const std::size_t open = piece.find('(', at);
            const std::string call = piece.substr(at, open - at);
            const std::string id = piece.substr(open + 1, piece.find(',', open) - open - 1);
            if (call == "pasta")
                defined.insert(id);
            if (call == "itens") {
                EXPECT_TRUE(defined.count(id)) << "folder " << id << " used before defined";
                ++names; // one name per call when every piece is cut at once
            }
        }
    }
    EXPECT_EQ(names, index->entries());
    EXPECT_EQ(index->entries(), 6u); // 100% #1, Fotos, nota.txt, 2005, praia.jpg, julho
}

INSTANTIATE_TEST_SUITE_P(Jobs, Index, testing::Values(1, 4),
                         [](const testing::TestParamInfo<int>& info) {
                             return "jobs" + std::to_string(info.param);
                         });

// Pages written by several threads are told of in an order that depends on
// timing, children still before their parent; behind the adaptor the data
// must not.
TEST(IndexOrder, PagesToldOutOfTurnGiveTheDataOfTheOneThreadOrder)
{
    // A page tree: its place, its sub-folders with pages, and its entries.
    struct Page {
        std::vector<std::uint32_t> place;
        std::uint32_t subPages;
        std::string name;
        std::vector<std::string> folders;
        std::vector<std::string> files;
    };
    const std::vector<Page> oneThreadOrder = {
        {{0, 0}, 0, "julho", {}, {"praia.jpg"}},
        {{0, 1}, 0, "agosto", {"fundo"}, {}},
        {{0}, 2, "2005", {"agosto", "julho"}, {"capa.png"}},
        {{1}, 0, "vazia", {}, {}},
        {{2, 0}, 0, "x<y>", {}, {"</script>"}},
        {{2}, 1, "outra", {"x<y>"}, {"b.txt", "a.txt"}},
        {{}, 3, "L", {"outra", "2005", "vazia"}, {"nota.txt"}},
    };
    // Each a permutation that writes every page after its sub-folders' pages.
    const std::vector<std::vector<std::size_t>> orders = {
        {0, 1, 2, 3, 4, 5, 6}, {4, 5, 3, 1, 0, 2, 6}, {3, 1, 4, 0, 5, 2, 6}, {1, 4, 0, 3, 2, 5, 6}};
    TempTree tree;
    std::vector<std::string> expected;
    for (std::size_t run = 0; run < orders.size(); ++run) {
        const std::string out = tree / ("out" + std::to_string(run));
        test_support::makeFolders(out);
        search_index::SearchIndex index(out, "L", 2, 1);
        walk::InWalkOrder inOrder(index);
        std::size_t mostWaiting = 0;
        for (std::size_t k : orders[run]) {
            const Page& page = oneThreadOrder[k];
            std::string path = "/src", folder = platform::joinPath(out, "L");
            for (std::size_t up = 0; up < page.place.size(); ++up) {
                // The names down to this page, found from its ancestors' places.
                for (const Page& other : oneThreadOrder)
                    if (other.place.size() == up + 1 &&
                        std::equal(other.place.begin(), other.place.end(), page.place.begin())) {
                        path += "/" + other.name;
                        folder = platform::joinPath(platform::joinPath(folder, "sub"), other.name);
                    }
            }
            // Each table lives only for its call, as the walk's do.
            DirList table(path, static_cast<std::int32_t>(page.place.size()));
            table.listName = page.name;
            table.add("..", DirList::kFolderMark);
            for (const std::string& name : page.folders)
                table.add(name, DirList::kFolderMark);
            for (const std::string& name : page.files)
                table.add(name, DirList::kFileMark);
            table.sort();
            walk::Folder told(table);
            told.pageFolder = folder;
            told.place = page.place;
            told.subPages = page.subPages;
            inOrder.pageWritten(told);
            mostWaiting = std::max(mostWaiting, inOrder.waiting());
        }
        EXPECT_EQ(inOrder.waiting(), 0u);
        inOrder.walkEnded();
        if (run > 0) {
            EXPECT_GT(mostWaiting, 0u) << "order " << run << " never wrote a page early";
        }
        index.finish("{{PECAS}} {{ITENS}}", recordOf("/src"));
        std::vector<std::string> files = {test_support::readFile(out + "/L/busca.html")};
        for (std::size_t n = 1; n <= index.pieces(); ++n)
            files.push_back(test_support::readFile(out + "/L/" + search_index::pieceFile(n)));
        if (run == 0) {
            expected = files;
            // The top links its sub-folders to their pages: 2005 is ID 2, outra 5, vazia 3.
            std::string all;
            for (const std::string& file : files)
                all += file;
            EXPECT_TRUE(contains(all, "ordivexBusca.pasta(6,")) << all;
            EXPECT_TRUE(contains(all, "ordivexBusca.itens(6,[\"2005\"],[0,2]);")) << all;
            EXPECT_TRUE(contains(all, "ordivexBusca.itens(6,[\"outra\"],[0,5]);")) << all;
            EXPECT_TRUE(contains(all, "ordivexBusca.itens(6,[\"vazia\"],[0,3]);")) << all;
        } else {
            EXPECT_EQ(files, expected) << "order " << run;
        }
    }
}

} // namespace
