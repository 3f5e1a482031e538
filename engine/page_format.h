#pragma once
// The page of one folder: its lines, built from the folder's sorted table, its
// path, its level and the depth of the listing. No disk is touched here.

#include "engine/entry_details.h"
#include "platform/string_list.h"

#include <cstdint>

class DirList;

namespace page_format {

// What a page shows beyond its default lines. The default options give the
// default page, byte for byte.
struct PageOptions {
    // Sizes and dates after each name that has them here, by table index.
    const entry_details::TableDetails* details = nullptr;
    // A line linking to the search page, right after the heading.
    bool searchLink = false;
};

// The lines of `sorted`'s page: the style-sheet link, the heading, per entry
// an icon line (wrapped in a link for folders that have a page of their own,
// and for ".."), then the rule and the footer.
platform::StringList pageLines(const DirList& sorted, std::int32_t maxLevel,
                               const PageOptions& options = {});

} // namespace page_format
