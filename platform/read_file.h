#pragma once
// Reads a file of an open folder whole, for data another run left there: a
// link in its place is not followed, and anything but a regular file (a
// FIFO that would block, a device) is refused unread, as is a file longer
// than the caller will take.

#include "platform/folder.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

// True with the file's bytes; false with the reason: no_such_file_or_directory,
// too_many_symbolic_link_levels for a link, invalid_argument for anything but
// a regular file, file_too_large past `limit` bytes, or the system's error.
bool readFileIn(const Folder& folder, std::string_view name, std::uint64_t limit, std::string& bytes,
                std::error_code& error);

} // namespace platform
