#pragma once
// The page of one folder: its lines, built from the folder's sorted table, its
// path, its level and the depth of the listing. No disk is touched here.

#include "platform/string_list.h"

#include <cstdint>

class DirList;

namespace page_format {

// The lines of `sorted`'s page: the style-sheet link, the heading, per entry
// an icon line (wrapped in a link for folders that have a page of their own,
// and for ".."), then the rule and the footer.
platform::StringList pageLines(const DirList& sorted, std::int32_t maxLevel);

} // namespace page_format
