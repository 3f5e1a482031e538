#pragma once
// The listener that reads each folder's sizes and dates while the walk holds
// the folder open, for the page writer and the search data after it.

#include "engine/details_reader.h"
#include "engine/walk_listener.h"

namespace entry_details {

class DetailsListener final : public walk::Listener {
public:
    // With one job, a big folder's entries are shared with a few helper
    // threads; with more, every walking thread reads its own folder's alone,
    // since the jobs already keep the disc busy and a shared pool would make
    // them wait for each other.
    explicit DetailsListener(int jobs) : reader_(jobs == 1 ? 3u : 0u) {}
    void folderRead(walk::Folder& folder) override;

private:
    DetailsReader reader_;
};

} // namespace entry_details
