#include "engine/listing.h"

#include "engine/Dirlist.h"
#include "engine/details_listener.h"
#include "engine/generate_observer.h"
#include "engine/in_walk_order.h"
#include "engine/listing_export.h"
#include "engine/page_writer.h"
#include "engine/search_index.h"
#include "engine/walk.h"

#include "platform/volume.h"

#include <ctime>
#include <deque>
#include <memory>
#include <optional>

namespace listing {
namespace {

// What hears the pages in the one-job order, all behind one adaptor, so a
// page that comes early is held once for all of them.
class InOrder final : public walk::Listener {
public:
    void add(walk::Listener& listener) { listeners_.push_back(&listener); }
    bool empty() const { return listeners_.empty(); }
    void pageWritten(const walk::Folder& folder) override
    {
        for (walk::Listener* listener : listeners_)
            listener->pageWritten(folder);
    }

private:
    std::vector<walk::Listener*> listeners_;
};

// What the listing records of where it came from, before the walk: the
// source as given, the date of the run and the source's volume, unless the
// caller gave them. A source whose volume cannot be queried is told as an
// entry that could not be, so a record short of it is never taken for whole.
listing_record::Record startOfRecord(listing_record::Record record, const std::string& source,
                                     GenerateObserver* observer)
{
    if (record.source.empty()) {
        record.source = source;
        record.date = entry_details::shortTime(static_cast<std::int64_t>(std::time(nullptr)));
        record.volume = platform::volumeOf(source);
        if (record.volume.failure && observer)
            observer->entryUnreadable(source, record.volume.failure.message());
    }
    return record;
}

} // namespace

void make(DirList& top, const page_folder::Resources& resources, const Options& options,
          GenerateObserver* observer)
{
    walk::Options walked;
    walked.listFiles = options.listFiles;
    walked.maxLevel = options.depth;
    walked.jobs = options.jobs;
    walked.archives = options.archives;
    walked.observer = observer;
    walked.exclusions = options.exclusions;

    // In the order they are told: the sizes and dates before the page that
    // shows them; the search data and the exports behind the pages, in the
    // one-job order.
    std::optional<entry_details::DetailsListener> details;
    if (options.details)
        walked.listeners.push_back(&details.emplace(options.jobs));
    page_writer::PageWriter pages(options.depth, {options.details, options.search});
    walked.listeners.push_back(&pages);
    // And what the listing records of itself beside its search data.
    InOrder inOrder;
    std::optional<search_index::SearchIndex> index;
    std::optional<listing_record::Recorder> recorder;
    if (options.search) {
        inOrder.add(index.emplace(top.outDir, top.listName, options.depth));
        walked.listeners.push_back(&recorder.emplace(startOfRecord(options.record, top.path, observer)));
    }
    std::deque<listing_export::ListingExport> exports;
    for (const export_records::Format format : options.exports)
        inOrder.add(exports.emplace_back(top.outDir, top.listName, top.path, format, options.details));
    std::optional<walk::InWalkOrder> pagesInOrder;
    if (!inOrder.empty())
        walked.listeners.push_back(&pagesInOrder.emplace(inOrder));

    walk::run(top, resources, walked);
    if (index)
        index->finish(options.searchPage, recorder->record());
    for (listing_export::ListingExport& exported : exports)
        exported.finish();
}

} // namespace listing
