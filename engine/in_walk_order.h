#pragma once
// Hands the pages on in the order a one-job walk writes them, whatever the
// number of jobs: every sub-folder's pages before its parent's, sub-folders
// in the order the folder read met them. What must come out the same at any
// number of jobs (the search data) listens behind it, and never reorders
// pages itself.
//
// A page told of before its turn waits, its table copied, until the pages
// before it are in. Only pageWritten and walkEnded are handed on.

#include "engine/walk_listener.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace walk {

class InWalkOrder final : public Listener {
public:
    explicit InWalkOrder(Listener& inner);
    ~InWalkOrder() override;

    void pageWritten(const Folder& folder) override;
    // Raises std::logic_error when a page still waits: the page before it was
    // never told of, and what the inner listener made would be wrong.
    void walkEnded() override;

    // Pages told of but not yet handed on.
    std::size_t waiting() const { return early_.size(); }

private:
    using Place = std::vector<std::uint32_t>;
    struct Early;

    Listener& inner_;
    // The place of the last page handed on, none before the first; and the
    // pages told of early, each under the place of the page just before it.
    std::optional<Place> last_;
    std::map<Place, std::unique_ptr<Early>> early_;
};

} // namespace walk
