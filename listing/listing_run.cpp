/*
 * Turns the chosen options into what parallel_generate::generate takes: a style sheet, plus extras
 * for details and search. The search page is completed only once the pages have been generated.
 */
#include "listing/listing_run.h"

#include "engine/Dirlist.h"
#include "engine/details_reader.h"
#include "engine/listing_extras.h"
#include "engine/parallel_generate.h"
#include "engine/search_index.h"
#include "resources/search_page.h"
#include "resources/stylesheet.h"

#include <memory>
#include <optional>

namespace listing_run {

void run(DirList& list, const Options& options, const PageFiles& files, GenerateObserver* observer)
{
    // The style sheet grows only for listings with sizes and dates.
    std::optional<platform::StringList> grownCss;
    if (options.details) {
        grownCss.emplace(files.css);
        for (const std::string& line : resources::detailsStyleLines())
            grownCss->add(line);
    }
    // Refers to the grown copy or to the caller's own lines without copying either; grownCss is
    // declared outside the if so that it lives as long as this reference.
    const platform::StringList& css = grownCss ? *grownCss : files.css;

    // Both are owned here and only lent to extras as raw pointers, so they must stay alive until
    // generate() returns.
    std::unique_ptr<entry_details::DetailsReader> detailsReader;
    std::unique_ptr<search_index::SearchIndex> index;
    ListingExtras extras;
    if (options.details) {
        detailsReader = std::make_unique<entry_details::DetailsReader>();
        extras.details = detailsReader.get();
    }
    if (options.search) {
        index = std::make_unique<search_index::SearchIndex>(list.outDir, list.listName, options.depth);
        extras.searchLink = true;
        extras.pages = index.get();
    }

    parallel_generate::generate(list, options.jobs, options.listFiles, options.depth, files.dirIcon,
                                files.fileIcon, css, observer, &extras);
    // Comes after generate(), which is handed the index through extras.pages; without the search
    // option the pointer is null and nothing more is written.
    if (index)
        index->finish(resources::searchPageTemplate(), list.path);
}

} // namespace listing_run
