/*
 * Builds a listing's search data while its pages are written, then adds the record and the search
 * page. For each page, add() gives the folder an ID and sends it to the piece writer and the
 * folder table, and its names to the gram index, all counting entries alike. IDs of finished
 * sub-folders wait in waiting_, by level, until the folder that contains them arrives. This needs
 * sub-folders to come before their parent, with no other folder's children mixed in. finish() is
 * called once, after the last page.
 */
#include "engine/search_index.h"

#include "engine/Dirlist.h"
#include "engine/page_text.h"
#include "engine/page_tree.h"
#include "platform/read_file.h"
#include "platform/streamed_save.h"
#include "platform/path.h"

#include <utility>

namespace search_index {
std::string pieceFile(std::size_t piece)
{
    return platform::joinPath(page_tree::kSearchDataFolder, pieceName(piece));
}

std::string recordFile()
{
    return platform::joinPath(page_tree::kSearchDataFolder, page_tree::kSearchRecordFile);
}

// One waiting slot for each level from 0 to maxLevel: 3 gives four. A negative maxLevel leaves one
// slot, so no entry is given a page of its own. The two save callbacks hold `this`, so the object
// must stay where it was built.
SearchIndex::SearchIndex(std::string destination, std::string listName, std::int32_t maxLevel,
                         std::size_t pieceBytes)
    : destination_(std::move(destination)),
      listName_(std::move(listName)),
      top_(page_tree::pageFolder(destination_, listName_)),
      maxLevel_(maxLevel),
      writer_([this](std::size_t piece, const std::string& bytes) { save(pieceName(piece), bytes); }, pieceBytes),
      table_([this](std::size_t piece, const std::string& bytes) { save(search_data::tablePieceName(piece), bytes); },
             pieceBytes),
      waiting_(static_cast<std::size_t>(maxLevel < 0 ? 1 : maxLevel + 1))
{
}

// `pageFolder` must start with top_, whose length is cut off unchecked. The top itself leaves
// nothing and gives the bare page file; a folder one level down gives sub/NAME/ before it.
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

// The folder's ID is taken after those of its sub-folders, so each own page named here has a lower
// ID, as Reader demands.
void SearchIndex::add(const DirList& sorted, const sub_page_folders::Moves& moved, const std::string& url)
{
    const std::int64_t id = nextFolder_++;
    writer_.folder(id, sorted.path, url);
    // Must come before the entries are written: the count at this point is the number of the
    // folder's first entry.
    table_.folder(id, sorted.path, url, 0, writer_.entries());

    const auto level = static_cast<std::size_t>(sorted.level < 0 ? 0 : sorted.level);
    const bool subFoldersHavePages =
        page_tree::hasSubPages(sorted.level, maxLevel_) && level + 1 < waiting_.size();
    static const std::unordered_map<std::string, std::int64_t> kNone;
    const auto& childPages = subFoldersHavePages ? waiting_[level + 1] : kNone;

    // A sub-folder's page waits under its page folder's name.
    sub_page_folders::Cursor pageFolders(&moved);
    // The parent entry is skipped before anything is counted, so it uses up no entry number.
    for (std::int32_t k = 0; k < sorted.count(); ++k) {
        const std::string_view name = sorted.nameRef(k);
        if (name == page_tree::kParentName)
            continue;
        const bool isFolder = sorted.kindAt(k) == DirList::kFolderMark;
        std::int64_t ownPage = -1;
        if (isFolder) {
            if (const auto own = childPages.find(std::string(pageFolders.pageFolder(k, name)));
                own != childPages.end())
                ownPage = own->second;
        }
        // Has to run before item(), which raises the count: both must give this name the same
        // number, or the index would point at its neighbour.
        grams_.add(writer_.entries(), name);
        writer_.item(name, isFolder, ownPage);
        ++entries_;
    }
    writer_.endFolder();

    // These children now have their parent. Left in place, a folder "img" here could be taken for
    // the page of an "img" inside the next folder at this level.
    if (subFoldersHavePages)
        waiting_[level + 1].clear();
    // The top has no parent to name it, so it does not wait.
    if (sorted.level > 0 && level < waiting_.size())
        waiting_[level].insert_or_assign(sorted.listName, id);
}

// The folders are made on the first save and stay open for later ones. finish() uses both
// directly, which works because the writer saves at least one piece even for an empty listing.
void SearchIndex::save(const std::string& name, const std::string& bytes)
{
    if (!dataFolder_.isOpen()) {
        // A folder that cannot be made is reported by the first save into it.
        topFolder_ = platform::Folder::open(destination_).makeChild(listName_);
        dataFolder_ = topFolder_.makeChild(page_tree::kSearchDataFolder);
    }
    platform::saveFile(dataFolder_, name, bytes,
                       platform::joinPath(top_, platform::joinPath(page_tree::kSearchDataFolder, name)),
                       platform::Existing::KeepWhenEqual);
}

// The order matters: the writer has to finish before its seals, piece count and first entries are
// read, and the gram index before its loose entries go into the table's last piece.
void SearchIndex::finish(std::string_view pageTemplate, listing_record::Record record)
{
    writer_.finish();
    grams_.finish();
    const std::string tablePieces = std::to_string(table_.finish(grams_.loose()));
    const std::string bucketBits = std::to_string(
        grams_.write([this](std::size_t piece, const std::string& bytes) { save(gram_index::pieceName(piece), bytes); }));
    std::string firsts("[");
    // The text starts as "[", so a length above 1 means a number is already there and a comma is
    // due: [0,10,15].
    for (const std::uint64_t first : writer_.firsts())
        firsts.append(firsts.size() > 1 ? "," : "").append(std::to_string(first));
    firsts.push_back(']');

    record.name = listName_;
    record.separator = std::string(1, platform::kPathSeparator);
    record.pieces = writer_.seals();
    // The free space moves with every file written anywhere on the volume:
    // a listing whose record differs only in that and in its date keeps the
    // record it has, so refreshing an unchanged listing writes nothing.
    std::string old;
    std::error_code unread;
    listing_record::Record before;
    std::string malformed;
    if (platform::readFileIn(dataFolder_, page_tree::kSearchRecordFile, listing_record::kMaxRecordBytes, old,
                             unread) &&
        listing_record::parse(old, before, malformed)) {
        // Takes the old record and gives it the new date and free space; if it then equals the new
        // one, nothing else has changed. The old record is used from here on, so the page's
        // summary shows its date too. An old record that cannot be read or parsed leaves the new
        // one in place.
        listing_record::Record compared = before;
        compared.date = record.date;
        compared.volume.freeBytes = record.volume.freeBytes;
        if (compared == record)
            record = std::move(before);
    }
    platform::saveFile(dataFolder_, page_tree::kSearchRecordFile, listing_record::format(record),
                       platform::joinPath(top_, recordFile()), platform::Existing::KeepWhenEqual);

    std::string origin;
    page_text::appendText(origin, record.source);
    std::string separator;
    // Written as a script string, quotes included, so a backslash separator comes out doubled.
    appendScriptString(separator, record.separator);
    const std::string pieces = std::to_string(writer_.pieces());
    const std::string entries = std::to_string(entries_);
    const std::string summary = listing_record::summaryHtml(record);
    // The fillings are only views, so each value is kept in a named string that outlives the call.
    // The source may contain text that looks like a placeholder; it is copied as it stands.
    const std::string page = search_data::fillIn(pageTemplate, {{"{{PECAS}}", pieces},
                                                                {"{{ITENS}}", entries},
                                                                {"{{SEPARADOR}}", separator},
                                                                {"{{INICIOS}}", firsts},
                                                                {"{{PASTAS}}", tablePieces},
                                                                {"{{BALDES}}", bucketBits},
                                                                {"{{REGISTRO}}", summary},
                                                                {"{{ORIGEM}}", origin}});
    platform::saveFile(topFolder_, page_tree::kSearchPageFile, page,
                       platform::joinPath(top_, page_tree::kSearchPageFile), platform::Existing::KeepWhenEqual);
}

} // namespace search_index
