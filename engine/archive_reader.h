#pragma once
// The entries of an archive, one header at a time, through libarchive, over a
// file of the source opened read-only. No entry's content is ever asked for:
// where the format can be read at any offset (7z's header, ISO 9660's
// directories, a ZIP's central directory when zip_directory.h leaves one to
// the library) only the headers are read, and a stream (tar.gz) is read
// through once.
//
// The reader stops, as for a damaged archive, when it has read more than a
// few times the file's size: a malformed archive that sends the library round
// in circles costs bounded work.

#include "platform/read_only_file.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace archive_reader {

enum class EntryType : std::uint8_t { Folder, File, Link };

struct Entry {
    std::string path; // as the archive names it: "/" between steps; UTF-8 when the format says so
    EntryType type = EntryType::File;
    std::optional<std::uint64_t> size;
    std::optional<std::int64_t> modified; // seconds since 1970-01-01 UTC
};

class Reader {
public:
    // Reads `file`, which must stay open while this reads it.
    explicit Reader(platform::ReadOnlyFile& file);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    enum class Opened { Archive, NotArchive, Failed };
    // Which formats to try: every one, or those a compressed stream holds
    // (TAR, cpio), whose tests need only its first block decompressed.
    enum class Formats { All, InStreams };
    // Whether the file's content is an archive this reader knows. A file no
    // format claims, or whose stream fails before any format is known, is not.
    Opened open(Formats formats = Formats::All);
    // The next entry; false at the end and on a failure (error() says why).
    bool next(Entry& entry);
    // Why the reading failed; empty when it did not.
    const std::string& error() const { return error_; }

private:
    struct State;
    std::unique_ptr<State> state_;
    std::string error_;
};

// A name of a ZIP entry made without the UTF-8 flag, as text: kept when it is
// UTF-8 already (as most tools write them), otherwise read as code page 437,
// the ZIP format's own.
std::string zipNameText(std::string_view bytes);

} // namespace archive_reader
