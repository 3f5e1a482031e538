#pragma once
// The page of one folder: its lines, built from the folder's sorted table, its
// path, its level and the depth of the listing, handed on in pieces of bounded
// size, so no page is ever held whole. No disk is touched here.

#include "engine/entry_details.h"
#include "engine/sub_page_folders.h"
#include "platform/streamed_save.h"

#include <cstddef>
#include <cstdint>
#include <string>

class DirList;

namespace page_format {

// What a page shows beyond its default lines. The default options give the
// default page, byte for byte.
struct PageOptions {
    // Sizes and dates after each name that has them here, by table index.
    // A page with them also has each entry as a block of one line, its icon
    // drawn by the style sheet's details lines instead of an image element.
    const entry_details::TableDetails* details = nullptr;
    // A line linking to the search page, right after the heading.
    bool searchLink = false;
    // Sub-folders whose page folder is not their name: their links lead there.
    const sub_page_folders::Moves* moved = nullptr;
};

// The largest piece handed on at once, give or take one line.
inline constexpr std::size_t kPieceSize = 256 * 1024;

// Writes the lines of `sorted`'s page, each ended by CR LF, to `out`: the
// style-sheet link, the heading, per entry an icon line (wrapped in a link for
// folders that have a page of their own, and for ".."), or with details one
// block line, then the rule and the footer.
void writePage(const DirList& sorted, std::int32_t maxLevel, platform::PieceWriter& out,
               const PageOptions& options = {});

// The same page whole, for tests and small callers.
std::string pageText(const DirList& sorted, std::int32_t maxLevel, const PageOptions& options = {});

} // namespace page_format
