#include "engine/listing.h"

#include "engine/Dirlist.h"
#include "engine/details_listener.h"
#include "engine/in_walk_order.h"
#include "engine/page_writer.h"
#include "engine/search_index.h"
#include "engine/walk.h"

#include <memory>
#include <optional>

namespace listing {

void make(DirList& top, const page_folder::Resources& resources, const Options& options,
          GenerateObserver* observer)
{
    walk::Options walked;
    walked.listFiles = options.listFiles;
    walked.maxLevel = options.depth;
    walked.jobs = options.jobs;
    walked.observer = observer;

    // In the order they are told: the sizes and dates before the page that
    // shows them; the search data behind the pages, in the one-job order.
    std::optional<entry_details::DetailsListener> details;
    if (options.details)
        walked.listeners.push_back(&details.emplace(options.jobs));
    page_writer::PageWriter pages(options.depth, {options.details, options.search});
    walked.listeners.push_back(&pages);
    // And what the listing records of itself beside its search data.
    std::optional<search_index::SearchIndex> index;
    std::optional<walk::InWalkOrder> indexInOrder;
    std::optional<listing_record::Recorder> recorder;
    if (options.search) {
        index.emplace(top.outDir, top.listName, options.depth);
        walked.listeners.push_back(&indexInOrder.emplace(*index));
        walked.listeners.push_back(&recorder.emplace(options.record));
    }

    walk::run(top, resources, walked);
    if (index)
        index->finish(options.searchPage, recorder->record());
}

} // namespace listing
