#pragma once
// The records of a listing's export, one per entry the pages list: its path
// from the source's top (names joined with "/"), its kind ("pasta" or
// "arquivo") and, with details, a file's size in bytes and the entry's
// modification time in UTC ("2005-07-14T13:32:00Z"); empty where they could
// not be read.
//
// A path that is not valid UTF-8 is shown as the pages show it (each byte
// that is not part of a UTF-8 sequence, and each C1 control, as U+FFFD) and
// its exact bytes follow in base64, so a script can always find the file
// again; that field is empty for a valid path, which is given exactly.
//
// CSV as RFC 4180: a header line, CRLF after every record, a field holding
// ",", '"', CR or LF quoted with its quotes doubled; UTF-8 without a
// byte-order mark. JSON Lines: one object per line, LF-ended, every
// character below U+0020 and from U+007F to U+009F escaped.

#include "platform/file_details.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace export_records {

enum class Format { Csv, JsonLines };

// "listagem.csv" or "listagem.jsonl", in the top page folder.
std::string_view fileName(Format format);

struct Record {
    std::string_view path;
    bool folder = false;
    const platform::FileDetails* details = nullptr; // none: not read
};

// What starts the file: the CSV header line; nothing for JSON Lines.
void appendHeader(std::string& out, Format format, bool details);
void appendRecord(std::string& out, Format format, bool details, const Record& record);

// "2005-07-14T13:32:00Z", for any time the 64-bit seconds hold.
std::string utcTime(std::int64_t secondsSinceEpoch);
void appendBase64(std::string& out, std::string_view bytes);

} // namespace export_records
