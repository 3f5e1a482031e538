#include "engine/in_walk_order.h"

#include "engine/Dirlist.h"

#include <stdexcept>

namespace walk {
namespace {

// The place of the page that comes just before the one at `place` in the
// order of the one-job walk: its last sub-folder's, if it has any; else the
// sub-folder met before it, or before its nearest ancestor that has one; none
// for the first page.
std::optional<std::vector<std::uint32_t>> placeBefore(const std::vector<std::uint32_t>& place,
                                                      std::uint32_t subPages)
{
    std::vector<std::uint32_t> before(place);
    if (subPages > 0) {
        before.push_back(subPages - 1);
        return before;
    }
    while (!before.empty() && before.back() == 0)
        before.pop_back();
    if (before.empty())
        return std::nullopt;
    --before.back();
    return before;
}

} // namespace

// A page told of before its turn: its own copy of the sorted table (the walk
// lets go of the folder's once its page is written) and of what else the
// listeners were shown.
struct InWalkOrder::Early {
    explicit Early(const Folder& shown)
        : table(shown.table.path, shown.table.level), folder(table)
    {
        table.listName = shown.table.listName;
        table.outDir = shown.table.outDir;
        for (std::int32_t k = 0; k < shown.table.count(); ++k)
            table.add(shown.table.nameRef(k), shown.table.kindAt(k)); // already in order
        folder.pageFolder = shown.pageFolder;
        folder.place = shown.place;
        folder.subPages = shown.subPages;
        folder.moved = shown.moved;
        folder.details = shown.details;
    }
    DirList table;
    Folder folder;
};

InWalkOrder::InWalkOrder(Listener& inner) : inner_(inner) {}

InWalkOrder::~InWalkOrder() = default;

void InWalkOrder::pageWritten(const Folder& folder)
{
    std::optional<Place> before = placeBefore(folder.place, folder.subPages);
    if (before && before != last_) {
        // Only the one page after `before` can wait under it.
        early_.insert_or_assign(std::move(*before), std::make_unique<Early>(folder));
        return;
    }
    inner_.pageWritten(folder);
    last_ = folder.place;
    for (auto next = early_.find(*last_); next != early_.end(); next = early_.find(*last_)) {
        const std::unique_ptr<Early> early = std::move(next->second);
        early_.erase(next);
        inner_.pageWritten(early->folder);
        last_ = early->folder.place;
    }
}

void InWalkOrder::walkEnded()
{
    if (!early_.empty())
        throw std::logic_error("a page is missing before " + early_.begin()->second->folder.pageFolder);
    inner_.walkEnded();
}

} // namespace walk
