#pragma once
// The listener that saves each folder's page once the pages below it are
// written: the page format's lines, saved into the folder's page folder by the
// save rules (a file already holding the bytes is left as it is).

#include "engine/walk_listener.h"

#include <cstdint>

namespace page_writer {

struct Options {
    // Sizes and dates after each name, as a listener before this one read them.
    bool details = false;
    // A link to the search page on the top page, right after its heading.
    bool searchLink = false;
};

class PageWriter final : public walk::Listener {
public:
    PageWriter(std::int32_t maxLevel, Options options) : maxLevel_(maxLevel), options_(options) {}
    void pageDue(walk::Folder& folder) override;

private:
    std::int32_t maxLevel_;
    Options options_;
};

} // namespace page_writer
