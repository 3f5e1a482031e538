#include "engine/page_format.h"

#include "engine/Dirlist.h"
#include "engine/entry_details.h"
#include "engine/page_text.h"
#include "engine/page_tree.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace page_format {
namespace {


constexpr std::string_view kStyleSheetLine =
    "<link rel='stylesheet' href='res\\estilo.css' type='text/css'>";
constexpr std::string_view kHeadingStart = "<h2>Listando ";
constexpr std::string_view kHeadingEnd = "</h2>";
constexpr std::string_view kLinkStart = "        <a href='";
constexpr std::string_view kLinkEnd = "'>";
constexpr std::string_view kIconStart = "         <img border=0 class=ico src=";
constexpr std::string_view kFolderIcon = "'res\\ImgDir.bmp'";
constexpr std::string_view kFileIcon = "'res\\ImgArq.bmp'";
constexpr std::string_view kIconEnd = "> ";
constexpr std::string_view kEntryEnd = "<br>";
constexpr std::string_view kLinkClose = "        </a>";
constexpr std::string_view kRule = "<br><hr size=1>";
constexpr std::string_view kFooter = "<div id=info>Listagem gerada com o Ordivex</div>";

// Links are URLs, so their separator is "/" whatever the system's is. A child's
// page lies in sub/NAME/, the parent's two folders up.
constexpr char kLinkSeparator = '/';
constexpr std::string_view kParentFolders = "../../";
constexpr std::string_view kSamePage = "#";

constexpr std::string_view kSearchLinkStart = "<p><a href='";
constexpr std::string_view kSearchLinkEnd = "'>Buscar na listagem</a></p>";
constexpr std::string_view kDetailsStart = "<span class=det>";
constexpr std::string_view kIsolateStart = "<bdi>";
constexpr std::string_view kIsolateEnd = "</bdi>";
constexpr std::string_view kDetailsSeparator = " &#183; ";
constexpr std::string_view kDetailsEnd = "</span>";

// A page with details is made light for the browser, which spends most of a
// big page's opening time on an image element per entry and on laying out one
// paragraph of all the entries: there each entry is a block of one line and
// its icon is drawn by the style sheet (the rules of the two classes there).
// Blocks of one line look the same as the lines ended by <br>, and a folder's
// link stays inside its block, so it covers the icon and the text alone.
constexpr std::string_view kBlockStart = "<div>";
constexpr std::string_view kBlockLinkStart = "<a href='";
constexpr std::string_view kBlockFolderIcon = "<i class=dir></i> ";
constexpr std::string_view kBlockFileIcon = "<i class=arq></i> ";
constexpr std::string_view kBlockLinkEnd = "</a>";
constexpr std::string_view kBlockEnd = "</div>";

// The muted sizes and dates after a name: a file's size and date, a folder's
// date alone (as the table has it: a link to a folder is a folder).
void appendDetails(std::string& line, bool isFolder, const platform::FileDetails& details,
                   entry_details::TimeTexts& times)
{
    const std::string& time = times.of(details.modified);
    if (isFolder && time.empty())
        return;
    line.append(kDetailsStart);
    if (!isFolder) {
        line.append(entry_details::shortSize(details.size));
        if (!time.empty())
            line.append(kDetailsSeparator);
    }
    line.append(time);
    line.append(kDetailsEnd);
}

// Where a folder's link leads: its page folder under sub/, the parent's page,
// or this page itself for ".." on the top page.
void appendLink(std::string& line, const DirList& sorted, std::int32_t k, std::string_view name, bool isParent,
                sub_page_folders::Cursor& pageFolders)
{
    if (!isParent) {
        line.append(page_tree::kSubFolder).push_back(kLinkSeparator);
        page_text::appendLinkPart(line, pageFolders.pageFolder(k, name));
        line.push_back(kLinkSeparator);
        line.append(page_tree::kPageFile);
    } else if (sorted.level > 0) {
        line.append(kParentFolders).append(page_tree::kPageFile);
    } else {
        line.append(kSamePage);
    }
}

// A name and, where the entry has them, its size and date.
void appendShownName(std::string& line, std::string_view name, const std::optional<platform::FileDetails>& details,
                     bool isFolder, entry_details::TimeTexts& times)
{
    if (!details.has_value()) {
        page_text::appendText(line, name);
        return;
    }
    // Isolated, so a name that turns the writing direction (U+202E) does not
    // carry its size and date along with it.
    line.append(kIsolateStart);
    page_text::appendText(line, name);
    line.append(kIsolateEnd);
    appendDetails(line, isFolder, *details, times);
}

constexpr std::string_view kLineEnd = "\r\n";

// Lines gathered into one piece, handed on whenever it reaches kPieceSize.
// The buffer is kept by its thread from page to page.
class Pieces {
public:
    explicit Pieces(platform::PieceWriter& out) : out_(out), text_(buffer()) { text_.clear(); }
    std::string& line() { return text_; }
    void endLine()
    {
        text_.append(kLineEnd);
        if (text_.size() >= kPieceSize)
            flush();
    }
    void add(std::string_view line)
    {
        text_.append(line);
        endLine();
    }
    void flush()
    {
        if (!text_.empty())
            out_.write(text_);
        text_.clear();
    }

private:
    static std::string& buffer()
    {
        thread_local std::string kept;
        if (kept.capacity() < kPieceSize + 4096)
            kept.reserve(kPieceSize + 4096);
        return kept;
    }

    platform::PieceWriter& out_;
    std::string& text_;
};

class Gathered final : public platform::PieceWriter {
public:
    void write(std::string_view piece) override { text.append(piece); }
    std::string text;
};

} // namespace

void writePage(const DirList& sorted, std::int32_t maxLevel, platform::PieceWriter& out,
               const PageOptions& options)
{
    const std::int32_t count = sorted.count();
    Pieces page(out);

    page.add(kStyleSheetLine);
    page.line().append(kHeadingStart);
    page_text::appendText(page.line(), sorted.path);
    page.line().append(kHeadingEnd);
    page.endLine();
    if (options.searchLink) {
        page.line().append(kSearchLinkStart);
        page.line().append(page_tree::kSearchPageFile);
        page.line().append(kSearchLinkEnd);
        page.endLine();
    }

    const bool linksSubFolders = page_tree::hasSubPages(sorted.level, maxLevel);
    entry_details::TimeTexts times;
    sub_page_folders::Cursor pageFolders(options.moved);
    for (std::int32_t k = 0; k < count; ++k) {
        const std::string_view name = sorted.nameRef(k);
        const bool isFolder = sorted.kindAt(k) == DirList::kFolderMark;
        const bool isParent = name == page_tree::kParentName;
        const bool linked = isFolder && (linksSubFolders || isParent);
        std::string& line = page.line();
        const auto* details = options.details != nullptr ? &(*options.details)[static_cast<std::size_t>(k)] : nullptr;
        if (details != nullptr) {
            line.append(kBlockStart);
            if (linked) {
                line.append(kBlockLinkStart);
                appendLink(line, sorted, k, name, isParent, pageFolders);
                line.append(kLinkEnd);
            }
            line.append(isFolder ? kBlockFolderIcon : kBlockFileIcon);
            appendShownName(line, name, *details, isFolder, times);
            if (linked)
                line.append(kBlockLinkEnd);
            line.append(kBlockEnd);
        } else {
            if (linked) {
                line.append(kLinkStart);
                appendLink(line, sorted, k, name, isParent, pageFolders);
                line.append(kLinkEnd);
                line.append(kLineEnd);
            }
            line.append(kIconStart);
            line.append(isFolder ? kFolderIcon : kFileIcon);
            line.append(kIconEnd);
            page_text::appendText(line, name);
            line.append(kEntryEnd);
            if (linked) {
                line.append(kLineEnd);
                line.append(kLinkClose);
            }
        }
        page.endLine();
    }
    page.add(kRule);
    page.add(kFooter);
    page.flush();
}

std::string pageText(const DirList& sorted, std::int32_t maxLevel, const PageOptions& options)
{
    Gathered page;
    writePage(sorted, maxLevel, page, options);
    return std::move(page.text);
}

} // namespace page_format
