#include "engine/details_listener.h"

#include "engine/Dirlist.h"
#include "engine/archive_tree.h"

namespace entry_details {

void DetailsListener::folderRead(walk::Folder& folder)
{
    if (folder.source != nullptr)
        folder.details = reader_.read(*folder.source, folder.table);
    else if (folder.archive != nullptr)
        folder.details = archive_tree::tableDetails(*folder.archive, folder.archiveFolder, folder.table);
    else
        folder.details.assign(static_cast<std::size_t>(folder.table.count()), std::nullopt);
}

} // namespace entry_details
