#pragma once
// A listing's export file (export_records.h), written as the walk goes: each
// folder's sorted table is told in the order of the one-thread walk, its
// records gathered into pieces of about kPieceBytes and streamed into the
// file, so memory stays bounded whatever the number of entries. The file is
// saved by the rules of the pages: written whole or not at all, and one that
// already holds exactly these bytes left untouched.

#include "engine/entry_details.h"
#include "engine/export_records.h"
#include "engine/walk_listener.h"
#include "platform/folder.h"
#include "platform/streamed_save.h"

#include <memory>
#include <string>

class DirList;

namespace listing_export {

inline constexpr std::size_t kPieceBytes = 256u << 10;

class ListingExport final : public walk::Listener {
public:
    // For the listing `listName` written to `destination` from the source
    // folder `sourceTop`.
    ListingExport(std::string destination, std::string listName, std::string sourceTop,
                  export_records::Format format, bool details, std::size_t pieceBytes = kPieceBytes);
    ~ListingExport() override;

    // One call at a time, in the order of the one-thread walk (behind
    // walk::InWalkOrder).
    void pageWritten(const walk::Folder& folder) override;

    // One folder's entries (".." aside), with their details when read. One
    // call at a time, in the order of the one-thread walk, once the walk has
    // made the top page folder. Raises as the saves do.
    void add(const DirList& sorted, const entry_details::TableDetails* details);
    // Writes the rest and ends the save; without it the file is not left.
    void finish();

private:
    void start();
    void flush();

    std::string destination_;
    std::string listName_;
    std::string sourceTop_;
    export_records::Format format_;
    bool details_;
    std::size_t pieceBytes_;
    std::string piece_;
    std::string path_; // one entry's path, kept to reuse its room
    platform::Folder topFolder_;
    std::unique_ptr<platform::StreamedSave> save_;
};

} // namespace listing_export
