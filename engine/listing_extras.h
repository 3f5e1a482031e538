#pragma once
// What a listing may do beyond the default page tree, chosen by the batch
// command's options. A run without extras writes the default tree, byte for
// byte, and makes no system call for them.

#include <cstdint>
#include <string>
#include <vector>

class DirList;
namespace entry_details {
class DetailsReader;
}
namespace exclusion {
class Rules;
}
namespace listing_export {
class ListingExport;
}

// Told of every page once it is written, with the folder's sorted table: the
// search index is built this way, during the one walk. Several threads may
// write pages, one call at a time but in an order that depends on timing, so
// each call also says where the page stands in the page tree: `place` holds,
// from the top down, the folder's index among its parent's sub-folders that
// get pages of their own, counted in the order the folder read met them (empty
// for the top), and `subPages` how many of its own sub-folders get pages. The
// one-thread walk writes the pages in the order these give: every sub-folder's
// pages before its parent's, sub-folders in the order they were met.
class PageObserver {
public:
    virtual ~PageObserver() = default;
    virtual void pageWritten(const DirList& sorted, const std::string& pageFolder,
                             const std::vector<std::uint32_t>& place, std::uint32_t subPages) = 0;
};

struct ListingExtras {
    // Each entry's size and date after its name, read by this reader: one
    // stat per entry, relative to the folder being walked.
    entry_details::DetailsReader* details = nullptr;
    // A link to the search page on the top page, right after its heading.
    bool searchLink = false;
    PageObserver* pages = nullptr;
    // What the listing leaves out; none when null.
    const exclusion::Rules* exclusions = nullptr;
    // Told of every page's table with its details.
    std::vector<listing_export::ListingExport*> exports;
};
