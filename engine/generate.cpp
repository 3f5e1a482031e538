// The walk: one page folder per listed folder, written depth first. What a page
// says is the page format's business; this file only walks and saves.

#include "engine/Dirlist.h"
#include "engine/directory.h"
#include "engine/details_reader.h"
#include "engine/generate_observer.h"
#include "engine/listing_extras.h"
#include "engine/page_format.h"
#include "engine/page_tree.h"

#include "platform/make_directory.h"
#include "platform/path.h"

namespace {

constexpr std::string_view kParentName = "..";

// The folder read usually knows the kind already; links and file systems
// without entry types are asked, so a link to a folder is a folder.
bool isFolderEntry(const DirList& table, const std::string& name, platform::EntryKind known)
{
    switch (known) {
    case platform::EntryKind::Folder:
        return true;
    case platform::EntryKind::Other:
        return false;
    case platform::EntryKind::Unknown:
        break;
    }
    return table.isDirectory(name);
}

} // namespace

void DirList::generate(bool listFiles, std::int32_t maxLevel, const platform::Picture& dirIcon,
                       const platform::Picture& fileIcon, const platform::StringList& css,
                       GenerateObserver* observer, const ListingExtras* extras)
{
    clear();
    const std::string pageFolder = page_tree::pageFolder(outDir, listName);
    const std::string resFolder = platform::joinPath(pageFolder, page_tree::kResourceFolder);
    const std::string subFolder = platform::joinPath(pageFolder, page_tree::kSubFolder);

    // Failures here are not reported: the first save into a missing folder is.
    platform::makeDirectory(pageFolder);
    platform::makeDirectory(resFolder);
    if (level < maxLevel)
        platform::makeDirectory(subFolder);

    css.saveToFile(platform::joinPath(resFolder, page_tree::kStyleSheetFile));
    dirIcon.saveToFile(platform::joinPath(resFolder, page_tree::kFolderIconFile));
    fileIcon.saveToFile(platform::joinPath(resFolder, page_tree::kFileIconFile));

    if (observer != nullptr)
        observer->folderEntered(path);

    oslink::directory folder(path);
    while (folder.next()) {
        const std::string& name = folder.current;
        if (isFolderEntry(*this, name, folder.currentKind())) {
            add(name, kFolderMark);
            if (observer != nullptr)
                observer->entryListed();
            if (level < maxLevel && name != kParentName) {
                DirList child(platform::joinPath(path, name), level + 1);
                child.listName = name;
                child.outDir = subFolder;
                child.generate(listFiles, maxLevel, dirIcon, fileIcon, css, observer, extras);
            }
        } else if (listFiles) {
            add(name, kFileMark);
            if (observer != nullptr)
                observer->entryListed();
        }
    }

    sort();
    page_format::PageOptions pageOptions;
    entry_details::TableDetails details;
    if (extras != nullptr && extras->details != nullptr) {
        details = extras->details->read(folder, *this);
        pageOptions.details = &details;
    }
    pageOptions.searchLink = extras != nullptr && extras->searchLink && level == 0;
    page_format::pageLines(*this, maxLevel, pageOptions).saveToFile(page_tree::pageOf(pageFolder));
    if (extras != nullptr && extras->pages != nullptr)
        extras->pages->pageWritten(*this, pageFolder);
    if (observer != nullptr)
        observer->folderWritten();
}
