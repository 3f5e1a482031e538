#include "engine/search_index.h"

#include "engine/Dirlist.h"
#include "engine/page_text.h"
#include "engine/page_tree.h"
#include "platform/create_file.h"
#include "platform/path.h"
#include "platform/utf8.h"

#include <array>
#include <cstdio>
#include <utility>

namespace search_index {
namespace {

void appendUnicodeEscape(std::string& out, std::uint32_t unit)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    out.append("\\u");
    for (int shift = 12; shift >= 0; shift -= 4)
        out.push_back(kHex[(unit >> shift) & 0x0Fu]);
}

bool isPlainScriptByte(unsigned char byte)
{
    return byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\' && byte != '<' &&
           byte != '>' && byte != '&';
}

void replaceAll(std::string& text, std::string_view placeholder, std::string_view value)
{
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

} // namespace

void appendScriptString(std::string& out, std::string_view bytes)
{
    out.push_back('"');
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (isPlainScriptByte(byte)) {
            out.push_back(static_cast<char>(byte));
            ++i;
        } else if (byte == '"' || byte == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(byte));
            ++i;
        } else if (byte < 0x80) {
            appendUnicodeEscape(out, byte);
            ++i;
        } else {
            std::uint32_t codePoint = 0;
            const std::size_t length = platform::decodeUtf8Sequence(bytes.substr(i), codePoint);
            // Shown as the pages show it: C1 controls too as the replacement.
            if (length == 0 || page_text::isC1Control(codePoint)) {
                appendUnicodeEscape(out, 0xFFFD);
                i += length == 0 ? 1 : length;
                continue;
            }
            if (codePoint < 0x10000) {
                appendUnicodeEscape(out, codePoint);
            } else {
                const std::uint32_t offset = codePoint - 0x10000;
                appendUnicodeEscape(out, 0xD800 + (offset >> 10));
                appendUnicodeEscape(out, 0xDC00 + (offset & 0x3FFu));
            }
            i += length;
        }
    }
    out.push_back('"');
}

std::string pieceName(std::size_t piece)
{
    std::array<char, 32> number{};
    std::snprintf(number.data(), number.size(), "%04zu", piece);
    return std::string("dados-") + number.data() + ".js";
}

std::string pieceFile(std::size_t piece)
{
    return platform::joinPath(page_tree::kSearchDataFolder, pieceName(piece));
}

SearchIndex::SearchIndex(std::string destination, std::string listName, std::int32_t maxLevel,
                         std::size_t pieceBytes)
    : destination_(std::move(destination)),
      listName_(std::move(listName)),
      top_(page_tree::pageFolder(destination_, listName_)),
      maxLevel_(maxLevel),
      pieceBytes_(pieceBytes),
      waiting_(static_cast<std::size_t>(maxLevel < 0 ? 1 : maxLevel + 1))
{
    piece_.reserve(pieceBytes_ + pieceBytes_ / 8);
}

std::string SearchIndex::pageUrl(const std::string& pageFolder) const
{
    // Below the top, a page folder is top + "/sub/NAME" for each level: each
    // part is escaped as the pages escape their links.
    std::string url;
    std::string_view rest = std::string_view(pageFolder).substr(top_.size());
    while (!rest.empty()) {
        if (rest.front() == platform::kPathSeparator) {
            rest.remove_prefix(1);
            continue;
        }
        const std::size_t end = rest.find(platform::kPathSeparator);
        page_text::appendUrlPart(url, rest.substr(0, end));
        url.push_back('/');
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    }
    url.append(page_tree::kPageFile);
    return url;
}

void SearchIndex::pageWritten(const walk::Folder& folder)
{
    add(folder.table, folder.moved, pageUrl(folder.pageFolder));
}

void SearchIndex::add(const DirList& sorted, const sub_page_folders::Moves& moved, const std::string& url)
{
    const std::int64_t id = nextFolder_++;
    const std::string idText = std::to_string(id);
    piece_.append("ordivexBusca.pasta(").append(idText).push_back(',');
    appendScriptString(piece_, sorted.path);
    piece_.push_back(',');
    appendScriptString(piece_, url);
    piece_.append(");\n");

    const auto level = static_cast<std::size_t>(sorted.level < 0 ? 0 : sorted.level);
    const bool subFoldersHavePages =
        page_tree::hasSubPages(sorted.level, maxLevel_) && level + 1 < waiting_.size();
    static const std::unordered_map<std::string, std::int64_t> kNone;
    const auto& childPages = subFoldersHavePages ? waiting_[level + 1] : kNone;

    // One itens call per folder, cut where a piece fills up.
    std::string folders;
    std::size_t inCall = 0;
    // A sub-folder's page waits under its page folder's name.
    sub_page_folders::Cursor pageFolders(&moved);
    const auto closeCall = [&] {
        if (inCall == 0)
            return;
        piece_.append("],[").append(folders).append("]);\n");
        folders.clear();
        inCall = 0;
    };
    for (std::int32_t k = 0; k < sorted.count(); ++k) {
        const std::string_view name = sorted.nameRef(k);
        if (name == page_tree::kParentName)
            continue;
        piece_.append(inCall == 0 ? "ordivexBusca.itens(" + idText + ",[" : ",");
        appendScriptString(piece_, name);
        if (sorted.kindAt(k) == DirList::kFolderMark) {
            const auto own = childPages.find(std::string(pageFolders.pageFolder(k, name)));
            if (!folders.empty())
                folders.push_back(',');
            folders.append(std::to_string(inCall)).push_back(',');
            folders.append(own == childPages.end() ? "-1" : std::to_string(own->second));
        }
        ++inCall;
        ++entries_;
        if (piece_.size() >= pieceBytes_) {
            closeCall();
            flush();
        }
    }
    closeCall();

    if (subFoldersHavePages)
        waiting_[level + 1].clear();
    if (sorted.level > 0 && level < waiting_.size())
        waiting_[level].insert_or_assign(sorted.listName, id);
    flushIfFull();
}

void SearchIndex::flushIfFull()
{
    if (piece_.size() >= pieceBytes_)
        flush();
}

void SearchIndex::flush()
{
    if (written_ == 0) {
        // A folder that cannot be made is reported by the first save into it.
        topFolder_ = platform::Folder::open(destination_).makeChild(listName_);
        dataFolder_ = topFolder_.makeChild(page_tree::kSearchDataFolder);
    }
    ++written_;
    piece_.append("ordivexBusca.fim(").append(std::to_string(written_)).append(");\n");
    platform::saveBytesIn(dataFolder_, pieceName(written_), piece_,
                          platform::joinPath(top_, pieceFile(written_)));
    piece_.clear();
}

void SearchIndex::finish(std::string_view pageTemplate, const std::string& sourcePath)
{
    if (!piece_.empty() || written_ == 0)
        flush();
    std::string origin;
    page_text::appendText(origin, sourcePath);
    std::string page(pageTemplate);
    // The folder last: its name may hold anything, a placeholder too.
    replaceAll(page, "{{PECAS}}", std::to_string(written_));
    replaceAll(page, "{{ITENS}}", std::to_string(entries_));
    replaceAll(page, "{{ORIGEM}}", origin);
    platform::saveBytesIn(topFolder_, page_tree::kSearchPageFile, page,
                          platform::joinPath(top_, page_tree::kSearchPageFile));
}

} // namespace search_index
