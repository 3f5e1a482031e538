#include "engine/page_format.h"

#include "engine/Dirlist.h"
#include "engine/entry_details.h"
#include "engine/page_text.h"
#include "engine/page_tree.h"

#include <string>
#include <string_view>

namespace page_format {
namespace {

constexpr std::string_view kParentName = "..";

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
constexpr std::string_view kDetailsSeparator = " &#183; ";
constexpr std::string_view kDetailsEnd = "</span>";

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

// Bytes of an entry's lines besides its name, for reserving the page at once.
constexpr std::size_t kEntryOverhead = 160;

} // namespace

platform::StringList pageLines(const DirList& sorted, std::int32_t maxLevel,
                               const PageOptions& options)
{
    const std::int32_t count = sorted.count();
    platform::StringList page;
    std::size_t estimate = 256 + sorted.path.size() * 2;
    for (std::int32_t k = 0; k < count; ++k)
        estimate += kEntryOverhead + sorted.nameRef(k).size() * 2;
    page.reserve(estimate);

    page.add(kStyleSheetLine);
    std::string line(kHeadingStart);
    page_text::appendText(line, sorted.path);
    line.append(kHeadingEnd);
    page.add(line);
    if (options.searchLink) {
        line.assign(kSearchLinkStart);
        line.append(page_tree::kSearchPageFile);
        line.append(kSearchLinkEnd);
        page.add(line);
    }

    const bool linksSubFolders = sorted.level < maxLevel;
    entry_details::TimeTexts times;
    for (std::int32_t k = 0; k < count; ++k) {
        const std::string& name = sorted.nameRef(k);
        const bool isFolder = sorted.kindAt(k) == DirList::kFolderMark;
        const bool isParent = name == kParentName;
        const bool linked = isFolder && (linksSubFolders || isParent);
        if (linked) {
            line.assign(kLinkStart);
            if (!isParent) {
                line.append(page_tree::kSubFolder).push_back(kLinkSeparator);
                page_text::appendLinkPart(line, name);
                line.push_back(kLinkSeparator);
                line.append(page_tree::kPageFile);
            } else if (sorted.level > 0) {
                line.append(kParentFolders).append(page_tree::kPageFile);
            } else {
                line.append(kSamePage);
            }
            line.append(kLinkEnd);
            page.add(line);
        }
        line.assign(kIconStart);
        line.append(isFolder ? kFolderIcon : kFileIcon);
        line.append(kIconEnd);
        page_text::appendText(line, name);
        if (options.details != nullptr) {
            if (const auto& details = (*options.details)[static_cast<std::size_t>(k)])
                appendDetails(line, isFolder, *details, times);
        }
        line.append(kEntryEnd);
        page.add(line);
        if (linked)
            page.add(kLinkClose);
    }
    page.add(kRule);
    page.add(kFooter);
    return page;
}

} // namespace page_format
