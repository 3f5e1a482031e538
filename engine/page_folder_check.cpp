#include "engine/page_folder_check.h"

#include "platform/folder.h"

#include <algorithm>
#include <vector>

namespace page_folder_check {
namespace {

bool holds(const std::vector<platform::FolderId>& lineage, const platform::FolderId& id)
{
    return std::find(lineage.begin(), lineage.end(), id) != lineage.end();
}

std::string describe(Overlap overlap, const std::string& pageFolder, const std::string& source)
{
    switch (overlap) {
    case Overlap::IsSource:
        return "the page folder " + pageFolder + " is the source folder itself";
    case Overlap::InsideSource:
        return "the page folder " + pageFolder + " lies inside the source folder " + source;
    case Overlap::HoldsSource:
        return "the page folder " + pageFolder + " holds the source folder " + source;
    case Overlap::None:
        break;
    }
    return {};
}

} // namespace

Overlap overlapOf(const std::string& source, const std::string& outDir, std::string_view listName)
{
    const platform::Folder sourceFolder = platform::Folder::open(source);
    const platform::Folder destination = platform::Folder::open(outDir);
    if (!sourceFolder.isOpen() || !destination.isOpen())
        return Overlap::None;
    const platform::FolderId sourceId = sourceFolder.id();

    // Links are followed here, though the walk would not follow one in the
    // page folder's place: refusing more than needed is the safe side.
    const platform::Folder pageFolder = destination.openChild(listName);
    if (!pageFolder.isOpen()) {
        // Not made yet: it would lie inside the source exactly when the
        // destination is the source or lies inside it.
        return holds(destination.lineage(), sourceId) ? Overlap::InsideSource : Overlap::None;
    }
    const platform::FolderId pageId = pageFolder.id();
    if (pageId == sourceId)
        return Overlap::IsSource;
    if (holds(pageFolder.lineage(), sourceId))
        return Overlap::InsideSource;
    if (holds(sourceFolder.lineage(), pageId))
        return Overlap::HoldsSource;
    return Overlap::None;
}

EPageFolderOverlap::EPageFolderOverlap(Overlap overlap, const std::string& pageFolder,
                                       const std::string& source)
    : platform::Exception(describe(overlap, pageFolder, source)), overlap_(overlap)
{
}

} // namespace page_folder_check
