/*
 * Creates a page folder on disk and later saves its page there. make() comes first: it opens the
 * folders, saves the resources, and returns in Made the open handles and the madeNow flag that
 * savePage() needs. isFolderEntry() and leadsNowhere() keep no state and only classify source
 * entries.
 */
#include "engine/page_folder.h"

#include "engine/Dirlist.h"
#include "engine/page_format.h"
#include "engine/page_tree.h"

#include "platform/path.h"
#include "platform/streamed_save.h"

namespace page_folder {
namespace {

// A folder made just now holds nothing to compare with; in one that was there,
// a file already holding the bytes to be saved is left as it is.
platform::Existing existingIn(bool madeNow)
{
    return madeNow ? platform::Existing::NoneInNewFolder : platform::Existing::KeepWhenEqual;
}

} // namespace

Made make(const DirList& table, const platform::Folder& out, std::int32_t maxLevel,
          const Resources& resources)
{
    const std::string pageFolder = page_tree::pageFolder(table.outDir, table.listName);
    const std::string resFolder = platform::joinPath(pageFolder, page_tree::kResourceFolder);

    Made made;
    bool madeRes = false;
    // The parent goes first, because "res" and "sub" are made through its open handle.
    made.page = out.makeChild(table.listName, &made.madeNow);
    made.res = made.page.makeChild(page_tree::kResourceFolder, &madeRes);
    if (page_tree::hasSubPages(table.level, maxLevel))
        made.sub = made.page.makeChild(page_tree::kSubFolder);

    // Judged by "res" itself, not by the page folder: an old page folder may have just gained a
    // new "res", and then there is nothing to compare the resources with.
    const platform::Existing existing = existingIn(madeRes);
    platform::saveFile(made.res, page_tree::kStyleSheetFile, resources.css.text(),
                       platform::joinPath(resFolder, page_tree::kStyleSheetFile), existing);
    platform::saveFile(made.res, page_tree::kFolderIconFile, resources.dirIcon.bytes(),
                       platform::joinPath(resFolder, page_tree::kFolderIconFile), existing);
    platform::saveFile(made.res, page_tree::kFileIconFile, resources.fileIcon.bytes(),
                       platform::joinPath(resFolder, page_tree::kFileIconFile), existing);
    return made;
}

bool isFolderEntry(const platform::Folder& source, const std::string& name, platform::EntryKind known,
                   std::error_code* why)
{
    switch (known) {
    case platform::EntryKind::Folder:
        return true;
    case platform::EntryKind::Other:
        return false;
    case platform::EntryKind::Unknown:
        break;
    }
    // Only an Unknown kind reaches this query, so entries whose kind the folder read gave cost no
    // extra call.
    return source.holdsFolder(name, why);
}

bool leadsNowhere(std::error_code why)
{
    // Compared with std::errc conditions, so the platform's own error codes match by meaning.
    // Another reason, such as permission denied, gives false.
    return why == std::errc::no_such_file_or_directory ||
           why == std::errc::too_many_symbolic_link_levels;
}

void savePage(const DirList& sorted, const Made& made, std::int32_t maxLevel,
              const page_format::PageOptions& options)
{
    const std::string pageFolder = page_tree::pageFolder(sorted.outDir, sorted.listName);
    // Here the page folder's own madeNow decides whether an existing page is compared.
    platform::StreamedSave page(made.page, page_tree::kPageFile, page_tree::pageOf(pageFolder),
                                existingIn(made.madeNow));
    page_format::writePage(sorted, maxLevel, page, options);
    // Must follow writePage(), as it ends the save once the whole page has been streamed.
    page.finish();
}

} // namespace page_folder
