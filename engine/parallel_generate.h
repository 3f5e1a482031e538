#pragma once
// The page tree of DirList::generate, walked and written by several threads:
// folders are read and page folders made by whichever thread is free, and a
// folder's page is written by the thread that finishes the last of its
// sub-folders, so every page still comes after all the pages below it. The
// bytes of every file are those of the one-thread walk.
//
// On a failure the threads take no new folder, the first failure is raised
// once all have stopped, and neither the failing folder's page nor any of its
// ancestors' pages is written; pages written before stay. Which other pages
// exist then depends on timing.

#include "platform/picture.h"
#include "platform/string_list.h"

#include <cstdint>

class DirList;
class GenerateObserver;
struct ListingExtras;

namespace parallel_generate {

// The most threads a run may use.
inline constexpr int kMaxJobs = 64;

// As top.generate(...), with `jobs` threads (1 to kMaxJobs); one thread is
// exactly top.generate. The observer, the details reader and the page
// observer in `extras` are called from the threads one call at a time; the
// page observer learns each page's place in the tree, whatever the order.
// `top`'s table is left filled and sorted.
void generate(DirList& top, int jobs, bool listFiles, std::int32_t maxLevel,
              const platform::Picture& dirIcon, const platform::Picture& fileIcon,
              const platform::StringList& css, GenerateObserver* observer = nullptr,
              const ListingExtras* extras = nullptr);

} // namespace parallel_generate
