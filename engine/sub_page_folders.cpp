/*
 * Finds the sub-folders whose page folder needs another name and words the reason. Both functions
 * speak in table indexes, so the table must keep its order between them.
 */
#include "engine/sub_page_folders.h"

#include "engine/Dirlist.h"

namespace sub_page_folders {
namespace {

constexpr std::string_view kParentName = "..";

} // namespace

Moves of(const DirList& sorted, std::int32_t maxLevel, page_folder_names::Destination* destination)
{
    Moves moves;
    if (destination == nullptr || sorted.level >= maxLevel)
        return moves;
    std::vector<std::string_view> names;
    std::vector<std::int32_t> entries;
    for (std::int32_t k = 0; k < sorted.count(); ++k) {
        if (sorted.kindAt(k) != DirList::kFolderMark || sorted.nameRef(k) == kParentName)
            continue;
        names.push_back(sorted.nameRef(k));
        entries.push_back(k);
    }
    // assign() answers with positions in `names`, which `entries` turns back into table indexes:
    // with folders at 1 and 3, position 1 is entry 3.
    for (auto& renamed : page_folder_names::assign(names, *destination))
        moves.push_back({entries[renamed.index], std::move(renamed.pageFolder), renamed.reason,
                         entries[renamed.sharedWith]});
    return moves;
}

std::string reasonText(const Moved& moved, const DirList& sorted)
{
    // `sharedWith` is read only for SharesFolder, the one reason that involves a sibling.
    switch (moved.reason) {
    case page_folder_names::Reason::Refused:
        break;
    case page_folder_names::Reason::SharesFolder:
        return "the destination does not tell its name from " + sorted.nameAt(moved.sharedWith);
    }
    return "the destination cannot hold its name";
}

} // namespace sub_page_folders
