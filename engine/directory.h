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
    // Size, date and kind of the entry `name` of this folder, read relative
    // to it while the walk is open; false when they cannot be read (and for "..").
    bool details(const std::string& name, platform::FileDetails& found) const
    {
        return platform::findDetails(handle, name, found);
    }

    std::string current;

private:
    platform::FindHandle handle = platform::kInvalidFindHandle;
    bool advanced = false;
    platform::FindData found_;
};

} // namespace oslink
