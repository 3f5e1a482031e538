#pragma once
// A ZIP's entries read straight from its central directory, in one pass, with
// nothing kept per entry: the library's own ZIP reader holds the whole
// directory in memory before it hands over the first entry, which for a ZIP
// of a million entries costs several times what listing them does. A file
// that ends in no sound end-of-directory record is left to the library.

#include "engine/archive_reader.h"

#include "platform/read_only_file.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace zip_directory {

class Directory {
public:
    // Reads `file`, which must stay open while this reads it.
    explicit Directory(platform::ReadOnlyFile& file) : file_(file) {}

    // Whether the file ends in a ZIP's end-of-directory record whose
    // directory lies within the file.
    bool find();
    // The next entry; false at the end and on a failure (error() says why).
    bool next(archive_reader::Entry& entry);
    const std::string& error() const { return error_; }

private:
    // `length` bytes of the directory from the current place; false past its end.
    bool take(std::size_t length, const unsigned char*& bytes);

    platform::ReadOnlyFile& file_;
    std::uint64_t start_ = 0;    // where the directory begins in the file
    std::uint64_t end_ = 0;      // where it ends
    std::uint64_t entries_ = 0;  // how many it says it holds
    std::uint64_t read_ = 0;     // how many were handed over
    std::uint64_t position_ = 0; // the next byte to take
    std::vector<unsigned char> window_;
    std::uint64_t windowStart_ = 0;
    std::optional<std::pair<std::uint32_t, std::int64_t>> lastDos_; // date and time, and what they are in UTC
    std::string error_;
};

} // namespace zip_directory
