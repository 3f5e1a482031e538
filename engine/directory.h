#pragma once
// Walks the entries of one folder. Construction opens the walk and stands on its
// first entry ("."), which callers never read: they call next() before each read
// of `current`, so ".." is the first name they see.

#include "platform/entry_kind.h"
#include "platform/folder.h"
#include "platform/folder_entries.h"

#include <string>
#include <system_error>

namespace oslink {

class directory {
public:
    explicit directory(const std::string& path);
    // Reads a folder already open, which must outlive the walk; one that is
    // not open yields nothing.
    explicit directory(const platform::Folder& folder);
    ~directory() = default;
    directory(const directory&) = delete;
    directory& operator=(const directory&) = delete;

    bool next();
    // What the folder read told of the current entry's kind (Unknown: ask).
    platform::EntryKind currentKind() const { return found_.kind; }
    // Why the folder could not be read, or not to its end; empty otherwise.
    std::error_code error() const { return handle.error(); }

    std::string current;

private:
    platform::Folder owned_; // the folder opened from a path, if any
    platform::FolderEntries handle;
    bool advanced = false;
    platform::FindData found_;
};

} // namespace oslink
