#pragma once
// Which page folder each sub-folder of a sorted table gets: its own name, or
// the one the naming rule makes where the destination cannot hold that name or
// would fold it onto an earlier sibling's (engine/page_folder_names.h). The
// walk names the children's page folders from it, and the page links to them.

#include "engine/page_folder_names.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class DirList;

namespace sub_page_folders {

struct Moved {
    std::int32_t entry;     // the sub-folder's index in the table
    std::string pageFolder; // the name of its page folder
    page_folder_names::Reason reason;
    std::int32_t sharedWith; // with SharesFolder, the index of the sibling that keeps the name
};
// In table order; empty where every sub-folder's page folder is its name.
using Moves = std::vector<Moved>;

// The sub-folders of `sorted` that get pages of their own (every folder but
// "..", while its level is above maxLevel), named for `destination`; none
// moves without a destination.
Moves of(const DirList& sorted, std::int32_t maxLevel, page_folder_names::Destination* destination);

// Why `moved` has a page folder of another name, for the batch command's report.
std::string reasonText(const Moved& moved, const DirList& sorted);

// Walks the moves alongside the table, in table order.
class Cursor {
public:
    explicit Cursor(const Moves* moves) : moves_(moves) {}
    // The page folder name of entry `entry`, asked in rising order of entries.
    std::string_view pageFolder(std::int32_t entry, std::string_view name)
    {
        if (moves_ == nullptr)
            return name;
        while (next_ < moves_->size() && (*moves_)[next_].entry < entry)
            ++next_;
        if (next_ < moves_->size() && (*moves_)[next_].entry == entry)
            return (*moves_)[next_].pageFolder;
        return name;
    }

private:
    const Moves* moves_;
    std::size_t next_ = 0;
};

} // namespace sub_page_folders
