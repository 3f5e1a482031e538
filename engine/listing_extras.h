#pragma once
// What a listing may do beyond the default page tree, chosen by the batch
// command's options. A run without extras writes the default tree, byte for
// byte, and makes no system call for them.

#include <cstdint>
#include <string>

class DirList;
namespace entry_details {
class DetailsReader;
}

// Told of every page once it is written, with the folder's sorted table: the
// search index is built this way, during the one walk.
class PageObserver {
public:
    virtual ~PageObserver() = default;
    virtual void pageWritten(const DirList& sorted, const std::string& pageFolder) = 0;
};

struct ListingExtras {
    // Each entry's size and date after its name, read by this reader: one
    // stat per entry, relative to the folder being walked.
    entry_details::DetailsReader* details = nullptr;
    // A link to the search page on the top page, right after its heading.
    bool searchLink = false;
    PageObserver* pages = nullptr;
};
