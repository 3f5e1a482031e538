#pragma once
// The search page's data, gathered during the walk: every entry the pages
// list (".." aside), with the page that lists it, or its own page for a folder
// that has one. Written as plain script pieces of a few MB in busca/ beside the
// top page, which the search page loads one after the other with
// <script src>: a page opened from file:// may not read files any other way.
//
// The pieces' form is search_data's; beside them the folder table and the
// index of the folded names (gram_index), so the page loads only what a
// query needs. Folders get their IDs in the order the
// pages are told of, which must be the order of a one-job walk (children
// before their parent, in the order the folder read met them): the index
// listens behind walk::InWalkOrder, so every ID is defined in the same piece
// or an earlier one and the files are the same for any number of jobs. Links
// are %XX-escaped as the pages' links are, so a name that is not UTF-8 still
// links exactly.
//
// Beside the pieces the listing's record (listing_record) is saved, and the
// search page shows it at its top. Every file is saved by the pages' rule: a
// file that already holds its bytes is left untouched.

#include "engine/gram_index_thread.h"
#include "engine/listing_record.h"
#include "engine/search_data.h"
#include "engine/walk_listener.h"
#include "platform/folder.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace search_index {

using search_data::appendScriptString;
using search_data::kPieceBytes;
using search_data::pieceName;

// The piece numbered `piece` (from 1): its path relative to the top page folder.
std::string pieceFile(std::size_t piece);
// The record's path relative to the top page folder.
std::string recordFile();

class SearchIndex : public walk::Listener {
public:
    // For the listing `listName` written to `destination` to `maxLevel`.
    SearchIndex(std::string destination, std::string listName, std::int32_t maxLevel,
                std::size_t pieceBytes = kPieceBytes);

    // One call at a time, in the order of a one-job walk.
    void pageWritten(const walk::Folder& folder) override;
    // Writes the last piece, the record and the search page from its
    // template, where {{ORIGEM}} becomes the source folder (as page text),
    // {{REGISTRO}} the record's summary, {{PECAS}} the number of pieces,
    // {{ITENS}} the number of entries, {{SEPARADOR}} the paths' separator
    // (as a script string), {{INICIOS}} the first entry of each piece and
    // the number of entries (a script array), {{PASTAS}} the folder table's
    // pieces and {{BALDES}} the index's bucket bits. Raises as the saves do. `record` is the
    // listing's (listing_record::Recorder's), to which the index adds the
    // listing's name and its pieces' seals; a record already there that
    // differs from the new one only in its date and the free space is kept,
    // so refreshing an unchanged listing writes nothing.
    void finish(std::string_view pageTemplate, listing_record::Record record);

    std::size_t entries() const { return entries_; }
    std::size_t pieces() const { return writer_.pieces(); }

private:
    std::string pageUrl(const std::string& pageFolder) const;
    // Adds a sorted table to the data.
    void add(const DirList& sorted, const sub_page_folders::Moves& moved, const std::string& url);
    void save(const std::string& name, const std::string& bytes);

    std::string destination_;
    std::string listName_;
    std::string top_; // the top page folder, as the walk builds it
    // Opened at the first save, once the walk has made the top page folder:
    // saved into through their handles, as the pages are.
    platform::Folder topFolder_;
    platform::Folder dataFolder_;
    std::int32_t maxLevel_;
    search_data::Writer writer_;
    search_data::FolderTable table_;
    gram_index::BuilderThread grams_; // indexes on threads of its own while the walk goes on
    std::size_t entries_ = 0;

    std::int64_t nextFolder_ = 0;
    // Per level, the IDs of the pages written whose parent's page is not yet:
    // the parent's table then finds its sub-folders' pages by name.
    std::vector<std::unordered_map<std::string, std::int64_t>> waiting_;
};

} // namespace search_index
