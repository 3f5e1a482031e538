#pragma once
// The entries of an open folder, one at a time: "." first and ".." second,
// then the other entries in the order the file system returns them, so a
// caller that skips the first entry sees ".." first and never ".". A folder
// that is not open yields nothing.

#include "platform/entry_kind.h"
#include "platform/folder.h"

#include <memory>
#include <string>
#include <system_error>

namespace platform {

struct FindData {
    std::string fileName;
    EntryKind kind = EntryKind::Unknown;
};

class FolderEntries {
public:
    // Reads `folder`, which must stay open while this reads it.
    explicit FolderEntries(const Folder& folder);
    ~FolderEntries();
    FolderEntries(const FolderEntries&) = delete;
    FolderEntries& operator=(const FolderEntries&) = delete;

    // Fills `data` with the next entry; false at the end or on a failure.
    bool next(FindData& data);
    // Why the reading stopped early or never began; empty after a full read.
    std::error_code error() const { return error_; }

private:
    struct State;
    std::unique_ptr<State> state_;
    std::error_code error_;
};

} // namespace platform
