/*
 * Builds one search page over the listings directly below a destination, reading their data twice.
 * The first pass opens each sub-folder that holds a top page, reads its record and runs its pieces
 * through CountingSink, so refusals are settled before anything is saved. The second pass feeds
 * the accepted listings' pieces through ShelfSink into one Writer, one FolderTable and one gram
 * index, which number folders and entries across all those listings. The page is filled in after
 * that data is finished, because its piece counts are known only then, and left-over pieces are
 * removed last.
 */
#include "engine/shelf.h"

#include "engine/entry_details.h"
#include "engine/gram_index_thread.h"
#include "engine/listing_record.h"
#include "engine/page_text.h"
#include "engine/page_tree.h"
#include "engine/search_data.h"
#include "platform/digest.h"
#include "platform/exception.h"
#include "platform/folder.h"
#include "platform/folder_entries.h"
#include "platform/path.h"
#include "platform/read_file.h"
#include "platform/remove_file.h"
#include "platform/streamed_save.h"

#include <algorithm>
#include <optional>

namespace shelf {
namespace {

// One row of the shelf. No record and not refused means a listing without search data; a record
// together with `refused` still shows its volume in the row but stays out of the search; refused
// without a record shows only that the data is damaged.
struct Listing {
    std::string folderName;
    // Stays open from the check to the second reading, so both passes read through the same
    // handle.
    platform::Folder dataFolder;
    std::optional<listing_record::Record> record; // none: no search data
    bool refused = false;
};

// Counts what a listing's data holds, to hold it against its record.
class CountingSink final : public search_data::Sink {
public:
    // Adds nothing: a folder is counted where its parent's table lists it, in items(), which also
    // covers sub-folders that have no ID of their own.
    void folder(std::int64_t, std::string&&, std::string&&) override {}
    void items(std::int64_t, std::vector<std::string>&& names,
               std::vector<std::pair<std::uint32_t, std::int64_t>>&& subFolders) override
    {
        // `names` holds the sub-folders too, so `entries` is folders plus files, the sum check()
        // compares with.
        entries += names.size();
        folders += subFolders.size();
    }
    std::uint64_t entries = 0;
    std::uint64_t folders = 0;
};

// Hands a listing's calls on to the shelf's data, its folder IDs moved past
// those of the listings before it and its links made relative to the shelf.
class ShelfSink final : public search_data::Sink {
public:
    // `list` is the listing's number among the searchable ones, and `base` the count of folders in
    // the listings before it. The three references are shared by every listing's sink and must
    // outlive it.
    ShelfSink(search_data::Writer& writer, search_data::FolderTable& table, gram_index::BuilderThread& grams,
              std::int64_t list, std::int64_t base)
        : writer_(writer), table_(table), grams_(grams), list_(list), base_(base)
    {
    }
    void folder(std::int64_t id, std::string&& path, std::string&& url) override
    {
        writer_.folder(base_ + id, path, url, list_);
        // writer_.entries() is read before this folder's items are written, so it is the number of
        // the folder's first entry.
        table_.folder(base_ + id, path, url, list_, writer_.entries());
    }
    void items(std::int64_t, std::vector<std::string>&& names,
               std::vector<std::pair<std::uint32_t, std::int64_t>>&& subFolders) override
    {
        // `subFolders` pairs an index into `names` with a folder ID and must rise by index, as one
        // pass matches both. With names a, b, c, the single pair (1, 4) and base 10, only b is a
        // folder and its ID becomes 14; with (1, -1) b is still a folder but keeps -1, having no
        // ID to move.
        auto next = subFolders.begin();
        for (std::size_t k = 0; k < names.size(); ++k) {
            const bool isFolder = next != subFolders.end() && next->first == k;
            const std::int64_t own = isFolder && next->second >= 0 ? base_ + next->second : -1;
            // The index must be told before the writer takes the item: the count of entries so far
            // is this entry's number, and it runs on from one listing to the next.
            grams_.add(writer_.entries(), names[k]);
            writer_.item(names[k], isFolder, own);
            if (isFolder)
                ++next;
        }
        writer_.endFolder();
    }

private:
    search_data::Writer& writer_;
    search_data::FolderTable& table_;
    gram_index::BuilderThread& grams_;
    std::int64_t list_;
    std::int64_t base_;
};

// Reads every piece of a listing, checked against its record, into `sink`;
// false with the reason at the first that fails.
bool readPieces(const Listing& listing, search_data::Sink& sink, std::int64_t& folders, std::string& reason)
{
    // One reader serves all the pieces, so its folder count at the end covers the whole listing.
    search_data::Reader reader;
    std::string bytes;
    // Pieces are numbered from 1, their seals in the record from 0. A failure at a later piece
    // leaves the sink already fed with the earlier ones, which is why build() runs check() on a
    // throwaway sink first.
    for (std::size_t n = 1; n <= listing.record->pieces.size(); ++n) {
        const search_data::Seal& seal = listing.record->pieces[n - 1];
        const std::string name = search_data::pieceName(n);
        std::error_code error;
        // The recorded size is also the reading limit, so a file that has grown is refused here;
        // one that has shrunk is caught by the size comparison below.
        if (!platform::readFileIn(listing.dataFolder, name, seal.size, bytes, error)) {
            reason = name + (error == std::errc::file_too_large ? ": larger than recorded"
                                                                  : ": cannot be read: " + error.message());
            return false;
        }
        if (bytes.size() != seal.size) {
            reason = name + ": " + std::to_string(bytes.size()) + " bytes, recorded " + std::to_string(seal.size);
            return false;
        }
        // The digest is compared before parsing, so the reader is given only bytes that match the
        // record.
        if (platform::sha256Hex(bytes) != seal.digest) {
            reason = name + ": its digest is not the one recorded";
            return false;
        }
        std::string malformed;
        if (!reader.read(bytes, n, sink, malformed)) {
            reason = name + ": " + malformed;
            return false;
        }
    }
    // Set only on success; a caller must not use `folders` after false.
    folders = reader.folders();
    return true;
}

// What the listing holds for the shelf's search: its data checked whole, and
// its counts against the record's.
bool check(const Listing& listing, std::string& reason)
{
    CountingSink counts;
    std::int64_t folders = 0;
    if (!readPieces(listing, counts, folders, reason))
        return false;
    const listing_record::Record& record = *listing.record;
    // The seals tie the pieces to the record but say nothing of its counts, which build() later
    // adds up for the page. A record of 3 folders and 10 files needs 3 sub-folders and 13 entries
    // here.
    if (counts.folders != record.folders || counts.entries != record.folders + record.files) {
        reason = "its data does not hold the entries its record counts";
        return false;
    }
    return true;
}

// The listing's record, if it has search data; false, with the reason, for
// data that is there but not to be used.
bool read(Listing& listing, std::string& reason)
{
    const std::string dataName(page_tree::kSearchDataFolder);
    // A missing data folder is a listing without search data, not a refusal: true with no record
    // set. Any other failure to open it is a refusal with its reason.
    if (!listing.dataFolder.isOpen()) {
        if (listing.dataFolder.error() == std::errc::no_such_file_or_directory)
            return true;
        reason = dataName + ": " + listing.dataFolder.error().message();
        return false;
    }
    std::string text;
    std::error_code error;
    if (!platform::readFileIn(listing.dataFolder, page_tree::kSearchRecordFile, listing_record::kMaxRecordBytes,
                              text, error)) {
        // A data folder without a record counts as no search data too, since nothing could vouch
        // for its pieces.
        if (error == std::errc::no_such_file_or_directory)
            return true;
        reason = std::string(page_tree::kSearchRecordFile) + ": cannot be read: " + error.message();
        return false;
    }
    listing_record::Record record;
    if (!listing_record::parse(text, record, reason))
        return false;
    // The record names its listing as the search data writes names: a
    // listing's data copied into another is not the other's.
    std::string written;
    // The folder name is written as a script string and read back, so anything the writing changes
    // in a name is changed on both sides of the comparison.
    search_data::appendScriptString(written, listing.folderName);
    std::string shown;
    std::string_view rest(written);
    search_data::takeScriptString(rest, shown);
    const bool own = record.name == shown;
    // Kept even when the name does not match, so the row can still show the volume; the comparison
    // comes first because the record is moved away here.
    listing.record = std::move(record);
    if (!own) {
        reason = "its search data is another listing's";
        return false;
    }
    return true;
}

void cell(std::string& row, std::string_view text, bool number = false)
{
    row.append(number ? "<td class=\"num\">" : "<td>");
    page_text::appendText(row, text);
    row.append("</td>");
}

// An unknown size gives an empty cell, not a zero.
std::string sizeText(const std::optional<std::uint64_t>& bytes)
{
    return bytes ? entry_details::shortSize(*bytes) : std::string();
}

// The link to a listing's folder from the shelf: "./" first, so a name with a
// colon is never read as a scheme.
std::string listingBase(std::string_view folderName)
{
    std::string base("./");
    page_text::appendUrlPart(base, folderName);
    base.push_back('/');
    return base;
}

// The first cell links to the listing's top page and nine more follow; the colspan of the short
// row must equal that nine, so a column added below changes it too.
std::string row(const Listing& listing)
{
    std::string out("<tr><td><a href=\"./");
    page_text::appendLinkPart(out, listing.folderName);
    out.append("/").append(page_tree::kPageFile).append("\">");
    page_text::appendText(out, listing.folderName);
    out.append("</a>");
    if (!listing.record) {
        out.append("</td><td class=\"sem\" colspan=\"9\">")
            .append(listing.refused ? "dados de busca danificados" : "sem dados de busca")
            .append("</td></tr>\n");
        return out;
    }
    // Written before the first cell is closed, so the note stands beside the listing's name.
    if (listing.refused)
        out.append(" <span class=\"sem\">(fora da busca: dados danificados)</span>");
    out.append("</td>");
    const listing_record::Record& record = *listing.record;
    cell(out, record.volume.label);
    cell(out, record.volume.id);
    cell(out, record.volume.fileSystem);
    cell(out, sizeText(record.volume.totalBytes), true);
    cell(out, sizeText(record.volume.freeBytes), true);
    cell(out, record.source);
    cell(out, record.date);
    cell(out, std::to_string(record.folders), true);
    // The total size follows the count in brackets only when the record has one.
    std::string files = std::to_string(record.files);
    if (record.totalBytes)
        files += " (" + entry_details::shortSize(*record.totalBytes) + ")";
    cell(out, files, true);
    out.append("</tr>\n");
    return out;
}

} // namespace

Outcome build(const std::string& destination, std::string_view pageTemplate)
{
    const platform::Folder folder = platform::Folder::open(destination);
    if (!folder.isOpen())
        throw platform::Exception("cannot read folder '" + destination + "'", folder.error().message());

    std::vector<std::string> names;
    {
        platform::FolderEntries entries(folder);
        platform::FindData found;
        // Only entries of kind Other are dropped here; whether a name is really a folder is
        // settled by opening it below.
        while (entries.next(found))
            if (found.fileName != "." && found.fileName != ".." && found.kind != platform::EntryKind::Other)
                names.push_back(found.fileName);
        if (entries.error())
            throw platform::Exception("cannot read folder '" + destination + "'", entries.error().message());
    }
    // A fixed order gives the listings the same numbers and folder IDs each time, so unchanged
    // listings produce equal bytes and their files are left alone.
    std::sort(names.begin(), names.end());

    Outcome outcome;
    std::vector<Listing> listings;
    for (std::string& name : names) {
        // A name that cannot be opened as a folder of the destination's own is passed over without
        // a refusal: it is not known to be a listing.
        const platform::Folder child = folder.openOwnChild(name);
        if (!child.isOpen())
            continue;
        platform::FileDetails page;
        if (!child.details(std::string(page_tree::kPageFile), page) || page.isFolder)
            continue;
        Listing listing{std::move(name), child.openOwnChild(page_tree::kSearchDataFolder), std::nullopt};
        std::string reason;
        // True without a record leaves the listing unrefused and unchecked; the pieces are read
        // only when a record names them.
        if (read(listing, reason)) {
            if (listing.record && !check(listing, reason))
                listing.refused = true;
        } else {
            listing.refused = true;
        }
        if (listing.refused)
            outcome.refused.push_back({listing.folderName, reason});
        listings.push_back(std::move(listing));
    }
    outcome.listings = listings.size();

    // The shelf's own folder is not a listing's: a listing by that name
    // would have its files written over.
    const std::string dataPath = platform::joinPath(destination, page_tree::kShelfDataFolder);
    // Tested before the data folder is made or anything is saved, so the exception leaves that
    // listing's files as they were.
    for (const Listing& listing : listings)
        if (listing.folderName == page_tree::kShelfDataFolder)
            throw platform::EFCreateError(platform::joinPath(dataPath, search_data::pieceName(1)),
                                          "a listing is in the shelf's data folder");
    const platform::Folder dataFolder = folder.makeChild(page_tree::kShelfDataFolder);
    const auto save = [&](const std::string& name, const std::string& bytes) {
        platform::saveFile(dataFolder, name, bytes, platform::joinPath(dataPath, name),
                           platform::Existing::KeepWhenEqual);
    };
    // Both writers hand over numbered pieces through these callbacks, which use `save` by
    // reference; it must outlive them.
    search_data::Writer writer(
        [&](std::size_t piece, const std::string& bytes) { save(search_data::pieceName(piece), bytes); });
    search_data::FolderTable table(
        [&](std::size_t piece, const std::string& bytes) { save(search_data::tablePieceName(piece), bytes); });
    // Indexed on a thread of its own while the pieces are read and written.
    gram_index::BuilderThread indexing;
    // Folders of the searchable listings so far. If the first listing has 5 folders, ID 2 of the
    // second becomes 7.
    std::int64_t base = 0;
    std::uint64_t entries = 0;
    std::string rows;
    std::int64_t list = 0;
    for (const Listing& listing : listings) {
        // Added before the skip below, so a listing left out of the search still has its row.
        rows.append(row(listing));
        if (!listing.record || listing.refused)
            continue;
        const listing_record::Record& record = *listing.record;
        // The writer and the table are both told of the listing before its folders, with the same
        // number the sink passes on with each folder.
        writer.listing(list, record.name, record.volume.label, listingBase(listing.folderName), record.separator);
        table.listing(list, record.name, record.volume.label, listingBase(listing.folderName), record.separator);
        ShelfSink sink(writer, table, indexing, list, base);
        std::int64_t folders = 0;
        std::string reason;
        // Checked a moment ago: a failure now is a listing changing meanwhile.
        if (!readPieces(listing, sink, folders, reason))
            throw platform::Exception("cannot rebuild the shelf: listing '" + listing.folderName +
                                          "' changed while it was read", reason);
        // Moved on only after the listing's pieces are read, as the sink needed the old value.
        base += folders;
        entries += record.folders + record.files;
        // Skipped listings take no number, so this differs from the row's position and ends as the
        // count of searchable listings.
        ++list;
    }
    writer.finish();
    // The index must be finished before the table, which takes its loose() result, and before its
    // own pieces are written.
    indexing.finish();
    const std::size_t tablePieces = table.finish(indexing.loose());
    const unsigned bucketBits =
        indexing.write([&](std::size_t piece, const std::string& bytes) { save(gram_index::pieceName(piece), bytes); });
    outcome.searchable = static_cast<std::size_t>(list);

    const std::string pieces = std::to_string(writer.pieces());
    const std::string entryCount = std::to_string(entries);
    // Builds a script array: firsts 0 and 500 give [0,500]. The text is longer than its bracket
    // from the second number on, which is when a comma is due.
    std::string firsts("[");
    for (const std::uint64_t first : writer.firsts())
        firsts.append(firsts.size() > 1 ? "," : "").append(std::to_string(first));
    firsts.push_back(']');
    const std::string tableCount = std::to_string(tablePieces);
    const std::string bits = std::to_string(bucketBits);
    const std::string page = search_data::fillIn(pageTemplate, {{"{{PECAS}}", pieces},
                                                                {"{{ITENS}}", entryCount},
                                                                {"{{INICIOS}}", firsts},
                                                                {"{{PASTAS}}", tableCount},
                                                                {"{{BALDES}}", bits},
                                                                {"{{LISTAGENS}}", rows}});
    // Saved after all the pieces, so the counts in the page refer to files already in place.
    platform::saveFile(folder, page_tree::kShelfPageFile, page,
                       platform::joinPath(destination, page_tree::kShelfPageFile), platform::Existing::KeepWhenEqual);
    // A shelf that shrank leaves the pieces past its last behind: the page
    // no longer reads them.
    for (std::size_t n = writer.pieces() + 1; platform::removeFileIn(dataFolder, search_data::pieceName(n)); ++n) {
    }
    // Each of these loops stops at the first number it cannot remove. With 3 table pieces now and
    // 5 before, it removes 4 and 5 and ends at 6.
    for (std::size_t n = tablePieces + 1; platform::removeFileIn(dataFolder, search_data::tablePieceName(n)); ++n) {
    }
    // The index has one piece per bucket, two to the power of bucketBits: with 4 bits the pieces
    // run to 16 and removal starts at 17.
    for (std::size_t n = (std::size_t{1} << bucketBits) + 1;
         platform::removeFileIn(dataFolder, gram_index::pieceName(n)); ++n) {
    }
    return outcome;
}

} // namespace shelf
