/*
 * Turns the table of each page into export records, gathered in one buffer that is written out
 * whenever it reaches the piece size, so memory does not grow with the listing. The destination is
 * opened by the first flush. finish writes the rest and completes the save, so it is called once,
 * after the last page.
 */
#include "engine/listing_export.h"

#include "engine/Dirlist.h"
#include "engine/page_tree.h"
#include "engine/source_path.h"

#include <utility>

namespace listing_export {

ListingExport::ListingExport(std::string destination, std::string listName, std::string sourceTop,
                             export_records::Format format, bool details, std::size_t pieceBytes)
    : destination_(std::move(destination)), listName_(std::move(listName)),
      sourceTop_(std::move(sourceTop)), format_(format), details_(details), pieceBytes_(pieceBytes)
{
    // The spare eighth is for the record that crosses the limit, as the size is checked only after
    // it is appended.
    piece_.reserve(pieceBytes_ + pieceBytes_ / 8);
    export_records::appendHeader(piece_, format_, details_);
}

ListingExport::~ListingExport() = default;

void ListingExport::start()
{
    // A folder that cannot be made is reported by the save into it.
    topFolder_ = platform::Folder::open(destination_).makeChild(listName_);
    const std::string_view name = export_records::fileName(format_);
    save_ = std::make_unique<platform::StreamedSave>(
        topFolder_, name, platform::joinPath(page_tree::pageFolder(destination_, listName_), name),
        platform::Existing::KeepWhenEqual);
}

void ListingExport::flush()
{
    // Nothing is made at the destination until there is a first piece to write, or the export
    // ends.
    if (!save_)
        start();
    save_->write(piece_);
    piece_.clear();
}

void ListingExport::add(const DirList& sorted, const entry_details::TableDetails* details)
{
    const std::string folder = source_path::fromTop(sourceTop_, sorted.path);
    for (std::int32_t k = 0; k < sorted.count(); ++k) {
        const std::string_view name = sorted.nameRef(k);
        if (name == "..")
            continue;
        // The record only views path_, so it must be appended before the next entry reuses the
        // buffer.
        path_.clear();
        source_path::appendEntry(path_, folder, name);
        export_records::Record record{path_, sorted.kindAt(k) == DirList::kFolderMark, nullptr};
        // The details may be fewer than the entries, or empty for one of them; the pointer then
        // stays null and the record counts as not read.
        if (details != nullptr && static_cast<std::size_t>(k) < details->size() &&
            (*details)[static_cast<std::size_t>(k)])
            record.details = &*(*details)[static_cast<std::size_t>(k)];
        export_records::appendRecord(piece_, format_, details_, record);
        if (piece_.size() >= pieceBytes_)
            flush();
    }
}

void ListingExport::pageWritten(const walk::Folder& folder)
{
    add(folder.table, details_ ? &folder.details : nullptr);
}

void ListingExport::finish()
{
    // Runs even with an empty buffer, as for JSON Lines without entries: it makes sure that save_
    // exists for the next line.
    flush();
    save_->finish();
    save_.reset();
}

} // namespace listing_export
