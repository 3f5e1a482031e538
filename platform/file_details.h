#pragma once
// What a listing with sizes and dates shows of an entry, as the file system
// gives it: links are followed, so a link to a folder is described by its target.

#include <cstdint>

namespace platform {

struct FileDetails {
    bool isFolder = false;
    std::uint64_t size = 0;     // bytes; meaningless for folders
    std::int64_t modified = 0;  // seconds since 1970-01-01 UTC
};

} // namespace platform
