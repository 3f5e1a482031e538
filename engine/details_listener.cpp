/*
 * Fills folder.details for each folder the walk has read, from the open folder itself or from an
 * archive's tree, and records failed reads on the same folder.
 */
#include "engine/details_listener.h"

#include "engine/Dirlist.h"
#include "engine/archive_tree.h"
#include "engine/page_folder.h"
#include "platform/path.h"

namespace entry_details {

void DetailsListener::folderRead(walk::Folder& folder)
{
    // The source comes first, so the archive is used only when source is null.
    if (folder.source != nullptr) {
        std::vector<DetailsReader::Failure> failed;
        folder.details = reader_.read(*folder.source, folder.table, &failed);
        // A link that leads nowhere has no details to give: no failure.
        for (const DetailsReader::Failure& failure : failed)
            if (!page_folder::leadsNowhere(failure.why))
                folder.queryFailures.emplace_back(
                    platform::joinPath(folder.table.path, std::string(folder.table.nameRef(failure.index))),
                    failure.why.message());
    } else if (folder.archive != nullptr) {
        folder.details = archive_tree::tableDetails(*folder.archive, folder.archiveFolder, folder.table);
    } else {
        // With neither to ask, each entry still gets an empty slot, so table indexes stay valid.
        folder.details.assign(static_cast<std::size_t>(folder.table.count()), std::nullopt);
    }
}

} // namespace entry_details
