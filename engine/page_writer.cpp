/*
 * Turns a walked folder's state and the listing's options into page options, then saves that
 * folder's page.
 */
#include "engine/page_writer.h"

#include "engine/Dirlist.h"
#include "engine/page_folder.h"
#include "engine/page_format.h"

namespace page_writer {

void PageWriter::pageDue(walk::Folder& folder)
{
    page_format::PageOptions page;
    // Otherwise it stays null, which gives the page with image icons.
    if (options_.details)
        page.details = &folder.details;
    page.searchLink = options_.searchLink && folder.table.level == 0;
    page.moved = &folder.moved;
    page_folder::savePage(folder.table, *folder.made, maxLevel_, page);
}

} // namespace page_writer
