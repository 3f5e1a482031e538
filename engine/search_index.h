#pragma once
// The search page's data, gathered during the walk: every entry the pages
// list (".." aside), with the page that lists it, or its own page for a folder
// that has one. Written as plain script pieces of a few MB in busca/ beside the
// top page, which the search page loads one after the other with
// <script src>: a page opened from file:// may not read files any other way.
//
// A piece is a series of calls:
//   ordivexBusca.pasta(ID, "folder as the pages show it", "its page, from the top");
//   ordivexBusca.itens(FOLDER, ["name", ...], [index, OWN, ...]);
//   ordivexBusca.fim(PIECE);
// Folders get their IDs in the order of a one-thread walk (children before
// their parent, in the order the folder read met them), whatever the order the
// pages were written in, so every ID is defined in the same piece or an earlier
// one and the files are the same for any number of threads. A page written
// before its turn waits, its table copied, until those before it are in. The
// second list of `itens` names the entries that are folders, by their index in
// the call, each with the ID of its own page or -1. Strings are pure ASCII:
// everything else, and < > & and the line separators, as \uXXXX; any byte
// that is not UTF-8, and a C1 control, as U+FFFD, as the pages show them. Links are %XX-escaped as the pages' links are,
// so a name that is not UTF-8 still links exactly.

#include "engine/listing_extras.h"
#include "platform/folder.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace search_index {

// A piece is written once it holds at least this many bytes.
inline constexpr std::size_t kPieceBytes = 2u << 20;

// A name or path as a double-quoted script string holding only ASCII.
void appendScriptString(std::string& out, std::string_view bytes);

// The piece numbered `piece` (from 1): its name in busca/, and its path
// relative to the top page folder.
std::string pieceName(std::size_t piece);
std::string pieceFile(std::size_t piece);

class SearchIndex : public PageObserver {
public:
    // For the listing `listName` written to `destination` to `maxLevel`.
    SearchIndex(std::string destination, std::string listName, std::int32_t maxLevel,
                std::size_t pieceBytes = kPieceBytes);

    // One call at a time.
    void pageWritten(const DirList& sorted, const std::string& pageFolder,
                     const std::vector<std::uint32_t>& place, std::uint32_t subPages) override;
    // Writes the last piece and the search page from its template, where
    // {{ORIGEM}} becomes the source folder (as page text), {{PECAS}} the number
    // of pieces and {{ITENS}} the number of entries. Raises as the saves do.
    void finish(std::string_view pageTemplate, const std::string& sourcePath);

    std::size_t entries() const { return entries_; }
    std::size_t pieces() const { return written_; }
    // Pages told of but not yet in the data, waiting for their turn.
    std::size_t waiting() const { return early_.size(); }

private:
    using Place = std::vector<std::uint32_t>;
    // A page told of before its turn: what the data needs of its table, kept
    // as compactly as it can be (many may wait while a big sub-tree is walked),
    // read the way a table is read.
    struct EarlyPage {
        EarlyPage(const DirList& sorted, std::string url, const Place& place);
        std::int32_t count() const { return static_cast<std::int32_t>(kinds.size()); }
        std::string_view nameRef(std::int32_t k) const;
        std::string_view kindAt(std::int32_t k) const { return {&kinds[static_cast<std::size_t>(k)], 1}; }

        std::string path;
        std::int32_t level;
        std::string listName;
        std::string names;             // side by side
        std::vector<std::size_t> ends; // where each name ends in `names`
        std::string kinds;             // one mark per entry
        std::string url;
        Place place;
    };

    std::string pageUrl(const std::string& pageFolder) const;
    // Adds a sorted table, or an early page, to the data.
    template <class Table>
    void add(const Table& sorted, const std::string& url);
    void flushIfFull();
    void flush();

    std::string destination_;
    std::string listName_;
    std::string top_; // the top page folder, as the walk builds it
    // Opened at the first save, once the walk has made the top page folder:
    // saved into through their handles, as the pages are.
    platform::Folder topFolder_;
    platform::Folder dataFolder_;
    std::int32_t maxLevel_;
    std::size_t pieceBytes_;
    std::string piece_;
    std::size_t written_ = 0;
    std::size_t entries_ = 0;
    std::int64_t nextFolder_ = 0;
    // Per level, the IDs of the pages written whose parent's page is not yet:
    // the parent's table then finds its sub-folders' pages by name.
    std::vector<std::unordered_map<std::string, std::int64_t>> waiting_;
    // The place of the last page added, none before the first; and the pages
    // written early, each under the place of the page that comes just before it.
    std::optional<Place> last_;
    std::map<Place, EarlyPage> early_;
};

} // namespace search_index
