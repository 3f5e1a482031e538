#pragma once
// A listing as the batch command makes it: the walk with the table of what
// listens to it, chosen by the options. This is the one place where a new
// kind of output joins the walk.

#include "engine/listing_record.h"
#include "engine/export_records.h"
#include "engine/page_folder.h"

#include <cstdint>
#include <string_view>
#include <vector>

class DirList;
class GenerateObserver;
namespace exclusion {
class Rules;
}

namespace listing {

struct Options {
    bool listFiles = true;
    std::int32_t depth = 0;
    int jobs = 1;
    // Archives listed as folders.
    bool archives = false;
    // Sizes and dates after each name.
    bool details = false;
    // The search page and its data beside the top page, from this template
    // (see search_index::SearchIndex::finish), with the listing's record:
    // what the walk does not know of it (its source as given, its volume,
    // the date of the run), read when the run starts unless given here.
    bool search = false;
    std::string_view searchPage;
    listing_record::Record record;
    // What is left out of every output; nothing when null.
    const exclusion::Rules* exclusions = nullptr;
    // The export files beside the top page, one per format.
    std::vector<export_records::Format> exports;
};

// Writes the listing of `top` (its path, outDir and listName set) with the
// style sheet and icons of `resources`. Raises as walk::run does; without
// details, search and exclusions the page tree is DirList::generate's, byte
// for byte.
void make(DirList& top, const page_folder::Resources& resources, const Options& options,
          GenerateObserver* observer = nullptr);

} // namespace listing
