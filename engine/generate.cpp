// The walk: one page folder per listed folder, written depth first. What a page
// says is the page format's business; this file only walks and saves.
//
// Both trees are worked through open folders: the source is read relative to
// each folder's parent, so depth is not limited by the system's path length,
// and the page tree is made and written relative to its own folders, never
// following a link that sits where the listing writes.

#include "engine/Dirlist.h"
#include "engine/directory.h"
#include "engine/details_reader.h"
#include "engine/exclusion.h"
#include "engine/listing_export.h"
#include "engine/source_path.h"
#include "engine/generate_observer.h"
#include "engine/listing_extras.h"
#include "engine/page_folder_check.h"
#include "engine/page_folder.h"
#include "engine/page_tree.h"

#include "platform/folder.h"
#include "platform/path.h"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <system_error>
#include <vector>

struct GenerateWalk {
    bool listFiles;
    std::int32_t maxLevel;
    const platform::Picture& dirIcon;
    const platform::Picture& fileIcon;
    const platform::StringList& css;
    GenerateObserver* observer;
    const ListingExtras* extras;
    // The source folders from the top down to the one being read: a folder
    // met again below itself is a loop.
    std::vector<platform::FolderId> chain;
    // Every folder of the page tree made so far: the walk never reads its output.
    std::set<platform::FolderId> output;
    // The folder being read's place in the page tree, for the page observer.
    std::vector<std::uint32_t> place;
    std::string top;

    // Whether a sub-folder may be descended into.
    bool mayEnter(const platform::FolderId& id) const
    {
        return std::find(chain.begin(), chain.end(), id) == chain.end() && !output.contains(id);
    }
};

namespace {

constexpr std::string_view kParentName = "..";

} // namespace

void DirList::generate(bool listFiles, std::int32_t maxLevel, const platform::Picture& dirIcon,
                       const platform::Picture& fileIcon, const platform::StringList& css,
                       GenerateObserver* observer, const ListingExtras* extras)
{
    clear();
    const page_folder_check::Overlap overlap = page_folder_check::overlapOf(path, outDir, listName);
    if (overlap != page_folder_check::Overlap::None)
        throw page_folder_check::EPageFolderOverlap(overlap, page_tree::pageFolder(outDir, listName),
                                                    path);

    GenerateWalk walk{listFiles, maxLevel, dirIcon, fileIcon, css, observer, extras, {}, {}, {}, path};
    const platform::Folder out = platform::Folder::open(outDir);
    const platform::Folder source = platform::Folder::open(path);
    if (source.isOpen())
        walk.chain.push_back(source.id());
    writePageFolder(walk, source, out);
}

void DirList::writePageFolder(GenerateWalk& walk, const platform::Folder& source,
                              const platform::Folder& out)
{
    const std::string subFolder =
        platform::joinPath(page_tree::pageFolder(outDir, listName), page_tree::kSubFolder);
    const page_folder::Made made = page_folder::make(
        *this, out, walk.maxLevel, {walk.dirIcon, walk.fileIcon, walk.css});
    for (const platform::Folder* folder : {&made.page, &made.res, &made.sub})
        if (folder->isOpen())
            walk.output.insert(folder->id());

    GenerateObserver* const observer = walk.observer;
    if (observer != nullptr)
        observer->folderEntered(path);

    std::uint32_t subPages = 0;
    const exclusion::Rules* exclusions = walk.extras != nullptr ? walk.extras->exclusions : nullptr;
    const std::string fromTop =
        exclusions != nullptr && exclusions->needsPath() ? source_path::fromTop(walk.top, path) : "";
    oslink::directory folder(source);
    while (folder.next()) {
        const std::string& name = folder.current;
        const bool isFolder = page_folder::isFolderEntry(source, name, folder.currentKind());
        if (exclusions != nullptr && exclusions->leavesOut(fromTop, name, isFolder))
            continue;
        if (isFolder) {
            add(name, kFolderMark);
            if (observer != nullptr)
                observer->entryListed();
            if (level < walk.maxLevel && name != kParentName) {
                DirList child(platform::joinPath(path, name), level + 1);
                child.listName = name;
                child.outDir = subFolder;
                platform::Folder childSource = source.openChild(name);
                // A loop, or the page tree itself, is listed but not read; so is
                // a link that leads nowhere, which only counts as a folder.
                const bool entered = childSource.isOpen() && walk.mayEnter(childSource.id());
                if (childSource.isOpen() ? !entered : page_folder::leadsNowhere(childSource.error()))
                    childSource = platform::Folder();
                if (entered)
                    walk.chain.push_back(childSource.id());
                walk.place.push_back(subPages++);
                child.writePageFolder(walk, childSource, made.sub);
                walk.place.pop_back();
                if (entered)
                    walk.chain.pop_back();
            }
        } else if (walk.listFiles) {
            add(name, kFileMark);
            if (observer != nullptr)
                observer->entryListed();
        }
    }
    if (const std::error_code why = folder.error(); why && observer != nullptr)
        observer->folderUnreadable(path, why.message());

    sort();
    page_format::PageOptions pageOptions;
    entry_details::TableDetails details;
    if (walk.extras != nullptr && walk.extras->details != nullptr) {
        details = walk.extras->details->read(source, *this);
        pageOptions.details = &details;
    }
    pageOptions.searchLink = walk.extras != nullptr && walk.extras->searchLink && level == 0;
    page_folder::savePage(*this, made, walk.maxLevel, pageOptions);
    if (walk.extras != nullptr)
        for (listing_export::ListingExport* exported : walk.extras->exports)
            exported->add(*this, pageOptions.details);
    if (walk.extras != nullptr && walk.extras->pages != nullptr)
        walk.extras->pages->pageWritten(*this, page_tree::pageFolder(outDir, listName), walk.place,
                                        subPages);
    if (observer != nullptr)
        observer->folderWritten();
}
