#pragma once
// A listing made with a number of jobs the way each front end makes it: one
// job through DirList::generate, the wizard's way in, more through the walk's
// options, as the batch command does. The walk is the same either way, which
// the tests that take the jobs as their parameter hold it to.

#include "engine/Dirlist.h"
#include "engine/listing.h"
#include "page_resources.h"

#include <cstdint>

namespace test_support {

inline void listAtJobs(DirList& list, const PageResources& resources, bool listFiles, std::int32_t maxLevel,
                       int jobs)
{
    if (jobs == 1) {
        list.generate(listFiles, maxLevel, resources.dirIcon, resources.fileIcon, resources.css);
        return;
    }
    listing::Options options;
    options.listFiles = listFiles;
    options.depth = maxLevel;
    options.jobs = jobs;
    listing::make(list, {resources.dirIcon, resources.fileIcon, resources.css}, options);
}

} // namespace test_support
