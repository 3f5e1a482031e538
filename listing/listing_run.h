#pragma once
// One listing, written the way every front end writes it: the batch command
// and both wizards hand their choices here, so a choice means the same pages
// whichever program made them. With every option off the page tree is the
// default one, byte for byte.

#include "platform/picture.h"
#include "platform/string_list.h"

#include <cstdint>

class DirList;
class GenerateObserver;

namespace listing_run {

struct Options {
    bool listFiles = true;
    std::int32_t depth = 0;
    int jobs = 1;
    bool details = false; // sizes and dates after the names
    bool search = false;  // the search page beside the top page
};

// What every page folder gets a copy of: the front end's style sheet lines
// (sizes and dates add their own) and its two icons.
struct PageFiles {
    const platform::StringList& css;
    const platform::Picture& dirIcon;
    const platform::Picture& fileIcon;
};

// Writes the listing of `list` (its path, listName and outDir set) with
// `options`, then, with the search page, the search page and its last data.
// Raises as DirList::generate does.
void run(DirList& list, const Options& options, const PageFiles& files, GenerateObserver* observer);

} // namespace listing_run
