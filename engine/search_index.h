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
// Folders get their IDs in the order the pages are told of, which must be the
// order of a one-job walk (children before their parent, in the order the
// folder read met them): the index listens behind walk::InWalkOrder, so every
// ID is defined in the same piece or an earlier one and the files are the
// same for any number of jobs. The
// second list of `itens` names the entries that are folders, by their index in
// the call, each with the ID of its own page or -1. Strings are pure ASCII:
// everything else, and < > & and the line separators, as \uXXXX; any byte
// that is not UTF-8, and a C1 control, as U+FFFD, as the pages show them. Links are %XX-escaped as the pages' links are,
// so a name that is not UTF-8 still links exactly.

#include "engine/walk_listener.h"
#include "platform/folder.h"

#include <cstdint>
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

class SearchIndex : public walk::Listener {
public:
    // For the listing `listName` written to `destination` to `maxLevel`.
    SearchIndex(std::string destination, std::string listName, std::int32_t maxLevel,
                std::size_t pieceBytes = kPieceBytes);

    // One call at a time, in the order of a one-job walk.
    void pageWritten(const walk::Folder& folder) override;
    // Writes the last piece and the search page from its template, where
    // {{ORIGEM}} becomes the source folder (as page text), {{PECAS}} the number
    // of pieces and {{ITENS}} the number of entries. Raises as the saves do.
    void finish(std::string_view pageTemplate, const std::string& sourcePath);

    std::size_t entries() const { return entries_; }
    std::size_t pieces() const { return written_; }

private:
    std::string pageUrl(const std::string& pageFolder) const;
    // Adds a sorted table to the data.
    void add(const DirList& sorted, const sub_page_folders::Moves& moved, const std::string& url);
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
};

} // namespace search_index
