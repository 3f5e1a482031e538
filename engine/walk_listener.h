#pragma once
// What the walk tells about each folder it lists, and the one interface that
// hears it. The walk only reads folders and makes the page tree's folders;
// everything done with a folder's entries (saving its page, reading sizes and
// dates, gathering the search data) is a listener's, called in the order the
// listeners stand in the walk's table.

#include "engine/archive_tree.h"
#include "engine/entry_details.h"
#include "engine/sub_page_folders.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class DirList;
namespace platform {
class Folder;
}
namespace page_folder {
struct Made;
}

namespace walk {

// One folder of the walk, as its listeners see it.
struct Folder {
    explicit Folder(DirList& table) : table(table) {}

    // Its entries, ".." among them; sorted before any listener is called.
    DirList& table;
    // The folder itself, open while folderRead runs; null afterwards, and for
    // a folder that is listed but not read (a loop, a dangling link).
    const platform::Folder* source = nullptr;
    // Its page folder, as made by the walk (its folders may be closed).
    const page_folder::Made* made = nullptr;
    std::string pageFolder;
    // Where the page stands in the page tree: from the top down, the folder's
    // index among its parent's sub-folders that get pages of their own,
    // counted in the order the folder read met them (empty for the top); and
    // how many of its own sub-folders get pages.
    std::vector<std::uint32_t> place;
    std::uint32_t subPages = 0;
    // Its sub-folders whose page folder is not named as they are, because the
    // destination cannot hold the name or would fold it onto a sibling's.
    sub_page_folders::Moves moved;
    // Sizes and dates by table index, when a listener reads them; empty else.
    entry_details::TableDetails details;
    // For a folder inside an archive (source is null then): the archive's
    // tree and the folder's place in it.
    const archive_tree::Tree* archive = nullptr;
    archive_tree::NodeId archiveFolder = 0;
    // Entries whose query failed (the folder test, sizes and dates), each as
    // its path and the system's reason. The walk and the listeners add to it
    // in folderRead; the walk then names each path once.
    std::vector<std::pair<std::string, std::string>> queryFailures;
};

class Listener {
public:
    virtual ~Listener() = default;
    // The folder has been read and its table sorted; `folder.source` is still
    // open. Called on the thread that read it: with more than one job, for
    // several folders at once.
    virtual void folderRead(Folder& folder) { (void)folder; }
    // Every page below the folder is written: its own page is due. Several
    // folders' calls may run at once, as for folderRead.
    virtual void pageDue(Folder& folder) { (void)folder; }
    // The folder's page is written. One call at a time, in an order that with
    // more than one job depends on timing (see InWalkOrder).
    virtual void pageWritten(const Folder& folder) { (void)folder; }
    // Every page is written: called once, only when the walk succeeded, on
    // the thread that started it.
    virtual void walkEnded() {}
};

} // namespace walk
