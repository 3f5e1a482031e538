#pragma once
// Walks the entries of one folder. Construction opens the walk and stands on its
// first entry ("."), which callers never read: they call next() before each read
// of `current`, so ".." is the first name they see.

#include "platform/entry_kind.h"
#include "platform/find_file.h"

#include <string>

namespace oslink {

class directory {
public:
    explicit directory(const std::string& path);
    ~directory();
    directory(const directory&) = delete;
    directory& operator=(const directory&) = delete;

    bool next();
    // What the folder read told of the current entry's kind (Unknown: ask).
    platform::EntryKind currentKind() const { return found_.kind; }
    // Size, date and kind of the current entry, read relative to the folder;
    // false when they cannot be read (and for "..").
    bool currentDetails(platform::FileDetails& details) const
    {
        return platform::findDetails(handle, current, details);
    }

    std::string current;

private:
    platform::FindHandle handle = platform::kInvalidFindHandle;
    bool advanced = false;
    platform::FindData found_;
};

} // namespace oslink
