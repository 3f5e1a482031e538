#pragma once
// The walk: every folder of the source down to the listing's depth read once,
// its page folder made, and its listeners told, with any number of threads.
//
// Folders are read and page folders made by whichever thread is free; a
// folder's page is due once the last of its sub-folders' pages is written, so
// every page comes after all the pages below it. One job is the smallest case
// of the same walk: it runs on the calling thread and writes the pages depth
// first, sub-folders in the order the folder read met them.
//
// Both trees are worked through open folders: the source is read relative to
// each folder's parent, so depth is not limited by the system's path length,
// and the page tree is made relative to its own folders, never following a
// link that sits where the listing writes. A folder met again below itself,
// or one of the page tree, is listed but not read.
//
// On a failure the threads take no new folder, the first failure is raised
// once all have stopped, and neither the failing folder's page nor any of its
// ancestors' pages is written; pages written before stay. With more than one
// job, which other pages exist then depends on timing.

#include "engine/page_folder.h"

#include <cstdint>
#include <vector>

class DirList;
class GenerateObserver;
namespace exclusion {
class Rules;
}

namespace walk {

class Listener;

struct Options {
    bool listFiles = true;
    // Sub-folders get pages of their own down to this many levels.
    std::int32_t maxLevel = 0;
    // Threads, 1 to page_tree::kMaxJobs.
    int jobs = 1;
    // A file whose content is an archive is listed as a folder, with its
    // entries (archive_tree.h); one that cannot be read is listed as a file.
    bool archives = false;
    // The progress of the run; called one call at a time.
    GenerateObserver* observer = nullptr;
    // Told of every folder, in this order (see walk_listener.h).
    std::vector<Listener*> listeners;
    // The entries left out: not listed, not read into, not counted; none
    // when null.
    const exclusion::Rules* exclusions = nullptr;
};

// Walks `top` (its path, outDir and listName set) into the page folder
// top.outDir/top.listName, with the style sheet and icons of `resources` in
// every page folder's "res". Raises page_folder_check::EPageFolderOverlap,
// before anything is written, when the page folder is, holds or lies in the
// source; std::invalid_argument for jobs out of range; and whatever a save or
// a listener raises. `top`'s table is left filled and sorted.
void run(DirList& top, const page_folder::Resources& resources, const Options& options);

} // namespace walk
