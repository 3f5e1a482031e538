#pragma once
// Find-first / find-next over a folder. The pattern is a folder path followed by
// "/*". Every folder yields "." first and ".." second, then its other entries in
// the order the file system returns them, so a caller that skips the first entry
// sees ".." first and never ".".

#include "platform/entry_kind.h"
#include "platform/file_details.h"

#include <cstdint>
#include <string>

namespace platform {

struct FindData {
    std::string fileName;
    EntryKind kind = EntryKind::Unknown;
};

using FindHandle = std::uintptr_t;
inline constexpr FindHandle kInvalidFindHandle = ~FindHandle{0};

// Opens the search and fills `data` with the first entry, or returns
// kInvalidFindHandle when the folder cannot be read.
FindHandle findFirstFile(const std::string& pattern, FindData& data);
// Advances; false when there is no further entry or the handle is invalid.
bool findNextFile(FindHandle handle, FindData& data);
void findClose(FindHandle handle);
// Describes the entry `name` of the folder being searched, read relative to
// that folder (one stat, links followed). False when it cannot be read, and
// for the ".." every search hands out.
bool findDetails(FindHandle handle, const std::string& name, FileDetails& details);

} // namespace platform
