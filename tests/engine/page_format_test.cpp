// The lines of one page, from a table built in memory: which entries are links
// and where they lead, for the top page and deeper ones, below and at the
// depth. No disk is touched; the golden trees check the same lines as written.

#include "engine/Dirlist.h"
#include "engine/page_format.h"
#include "case_name.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using test_support::PrintTo;

// The two kinds DirList::add takes in these tests. An entry's kind, not its name, picks the icon
// and decides whether it may become a link.
constexpr const char* kFolder = "A";
constexpr const char* kFile = "B";

// The path here has to match the one the tables below are built with. The stylesheet reference is
// the same for pages at every level tested, so each page looks in its own res folder.
const std::string kHead = "<link rel='stylesheet' href='res\\estilo.css' type='text/css'>\r\n"
                          "<h2>Listando /backup/2024</h2>\r\n";
const std::string kTail = "<br><hr size=1>\r\n"
                          "<div id=info>Listagem gerada com o Ordivex</div>\r\n";

// Builds the expected line of one entry. The shown text goes in as it stands, so callers pass it
// already escaped, as in "F&#233;rias &lt;1&gt;".
std::string entry(const std::string& icon, const std::string& shown)
{
    return "         <img border=0 class=ico src='res\\" + icon + "'> " + shown + "<br>\r\n";
}
std::string folder(const std::string& shown) { return entry("ImgDir.bmp", shown); }
std::string file(const std::string& shown) { return entry("ImgArq.bmp", shown); }
// Wraps a finished entry line, line break included, so calls nest: linked("#", folder("..")). The
// href must be escaped already too.
std::string linked(const std::string& href, const std::string& line)
{
    return "        <a href='" + href + "'>\r\n" + line + "        </a>\r\n";
}

struct PageCase {
    const char* what;
    std::int32_t level;
    std::int32_t maxLevel;
    std::vector<std::pair<std::string, const char*>> entries; // sorted: name, kind
    std::string body;                                         // between heading and rule
};

class PageFormat : public testing::TestWithParam<PageCase> {};

TEST_P(PageFormat, LinesOfThePage)
{
    // The level belongs to the table while the depth limit goes to pageText; folders are linked
    // only while the level is below the limit. Entries are added in the order the page is expected
    // to show them.
    DirList table("/backup/2024", GetParam().level);
    for (const auto& [name, kind] : GetParam().entries)
        table.add(name, kind);
    // The whole page is compared, so a stray line or a missing "\r\n" fails as surely as a wrong
    // link.
    EXPECT_EQ(page_format::pageText(table, GetParam().maxLevel), kHead + GetParam().body + kTail);
}

const std::vector<std::pair<std::string, const char*>> kMixed = {
    {"..", kFolder}, {"Fotos", kFolder}, {"nota.txt", kFile}};

// A deeper page lies in sub/<name>/ under its parent, so its way up is two folders: from
// sub/Fotos/Lista.html, "../../Lista.html" is the parent's page. The top page has no parent page
// and gets "#". The way up stays at the depth limit, where links to sub-folders stop.
const PageCase kPageCases[] = {
    {"top page at the depth links only dot dot, to itself", 0, 0, kMixed,
     linked("#", folder("..")) + folder("Fotos") + file("nota.txt")},
    {"top page below the depth links its folders", 0, 1, kMixed,
     linked("#", folder("..")) + linked("sub/Fotos/Lista.html", folder("Fotos")) + file("nota.txt")},
    {"deeper page below the depth links up and down", 1, 2, kMixed,
     linked("../../Lista.html", folder("..")) + linked("sub/Fotos/Lista.html", folder("Fotos")) +
         file("nota.txt")},
    {"deeper page at the depth links only up", 2, 2, kMixed,
     linked("../../Lista.html", folder("..")) + folder("Fotos") + file("nota.txt")},
    {"files are never links, whatever the depth", 0, 4, {{"..", kFolder}, {"a", kFile}, {"b.jpg", kFile}},
     linked("#", folder("..")) + file("a") + file("b.jpg")},
    {"a name is page text in the line and a link part in the link", 0, 1,
     {{"C# & 'Cia'", kFolder}, {"F\xC3\xA9rias <1>", kFile}},
     linked("sub/C%23 &amp; &#39;Cia&#39;/Lista.html", folder("C# &amp; &#39;Cia&#39;")) +
         file("F&#233;rias &lt;1&gt;")},
    {"a table without dot dot has no link up", 1, 1, {{"Fotos", kFolder}}, folder("Fotos")},
    {"an empty table is heading, rule and footer", 0, 1, {}, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, PageFormat, testing::ValuesIn(kPageCases), test_support::ByDescription());

// The heading is escaped like an entry's text: "<b>&" must come out as "&lt;b&gt;&amp;", or a
// folder name could open a tag in the page.
TEST(PageFormatHeading, PathIsPageText)
{
    DirList table("/backup/<b>&", 0);
    EXPECT_EQ(page_format::pageText(table, 0),
              "<link rel='stylesheet' href='res\\estilo.css' type='text/css'>\r\n"
              "<h2>Listando /backup/&lt;b&gt;&amp;</h2>\r\n" +
                  kTail);
}

// A sub-folder whose page folder has another name: its link leads there, its
// line still shows its own name, and the siblings around it are untouched.
TEST(PageFormatMovedPageFolder, LinkLeadsToThePageFolderTextShowsTheName)
{
    DirList table("/backup/2024", 0);
    for (const char* name : {"..", "FOTOS", "Fotos", "a:b", "z"})
        table.add(name, kFolder);
    // The first number is the entry's place in the table, with ".." counted as 0: 2 is "Fotos" and
    // 3 is "a:b". Changing the names added above shifts these places.
    const sub_page_folders::Moves moved = {
        {2, "F%6F%74%6F%73", page_folder_names::Reason::SharesFolder, 1},
        {3, "a%3Ab", page_folder_names::Reason::Refused, 3},
    };
    page_format::PageOptions options;
    // Only the address is handed over, so the moves have to outlive the pageText call.
    options.moved = &moved;
    // The page folder's own percent signs are escaped once more in the link: "a%3Ab" is written
    // "a%253Ab", which a browser decodes back to the folder name "a%3Ab". Left as "%3A" it would
    // lead to "a:b", a folder that does not exist.
    EXPECT_EQ(page_format::pageText(table, 1, options),
              kHead + linked("#", folder("..")) + linked("sub/FOTOS/Lista.html", folder("FOTOS")) +
                  linked("sub/F%256F%2574%256F%2573/Lista.html", folder("Fotos")) +
                  linked("sub/a%253Ab/Lista.html", folder("a:b")) + linked("sub/z/Lista.html", folder("z")) +
                  kTail);
}

} // namespace
