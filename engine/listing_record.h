#pragma once
// What a listing made with the search option records of itself beside its
// search data (busca/registro.txt): where it came from (the source as given,
// its volume's label, UUID or serial, file system, size and free space), when
// it was made, what it holds, and each data piece's size and digest, so that a
// shelf built years later, from the listings alone, can name the disc a file
// is on and tell a piece that is not the one the listing wrote.
//
// One field to a line, in a fixed order; texts as the search data writes its
// strings (ASCII, escaped), numbers in decimal; optional fields are left out
// when unknown. The reader takes only that form.

#include "engine/search_data.h"
#include "engine/walk_listener.h"
#include "platform/volume.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace listing_record {

// A piece larger than this is not one the writer made.
inline constexpr std::uint64_t kMaxPieceBytes = 64u << 20;
// Nor is a record larger than this.
inline constexpr std::uint64_t kMaxRecordBytes = 4u << 20;

struct Record {
    std::string name;      // the listing's name
    std::string source;    // the source folder as given
    std::string separator; // of the paths in its data
    std::string date;      // of the run, local time, as the pages show dates
    std::uint64_t folders = 0;
    std::uint64_t files = 0;
    std::optional<std::uint64_t> totalBytes; // of the files, with sizes read
    platform::VolumeInfo volume;
    std::vector<search_data::Seal> pieces;
    friend bool operator==(const Record&, const Record&) = default;
};

std::string format(const Record& record);
// False, with the reason, unless `text` is a record as format() writes it.
bool parse(std::string_view text, Record& record, std::string& error);

// Counts, as the walk tells of each page written, the folders and files the
// pages list (".." aside) and, with sizes read, the files' total size (a link
// as what it points to, as its size is shown). Its pages may come in any
// order.
class Recorder final : public walk::Listener {
public:
    // `start` holds what the walk does not know: source, volume, date.
    explicit Recorder(Record start) : record_(std::move(start)) {}
    void pageWritten(const walk::Folder& folder) override;
    const Record& record() const { return record_; }

private:
    Record record_;
};

// The record for the top of the search page, as page text.
std::string summaryHtml(const Record& record);

} // namespace listing_record
