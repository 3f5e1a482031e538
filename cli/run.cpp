#include "cli/run.h"

#include "cli/arguments.h"
#include "cli/progress_line.h"
#include "cli/version.h"

#include "engine/Dirlist.h"
#include "engine/details_reader.h"
#include "engine/listing_extras.h"
#include "engine/page_tree.h"
#include "engine/search_index.h"
#include "platform/exception.h"
#include "platform/path.h"
#include "resources/icons.h"
#include "resources/search_page.h"
#include "resources/stylesheet.h"

#include <memory>

namespace cli {
namespace {
constexpr int kExitBadArguments = 2;
constexpr int kExitFailed = 1;

// The style sheet grows only for listings with sizes and dates.
std::vector<std::string> styleSheetFor(const Arguments& parsed)
{
    std::vector<std::string> lines = resources::styleSheetLines();
    if (parsed.details) {
        const auto& more = resources::detailsStyleLines();
        lines.insert(lines.end(), more.begin(), more.end());
    }
    return lines;
}
} // namespace

int run(const std::vector<std::string>& args, const std::string& currentFolder, std::FILE* out,
        std::FILE* err, bool progressToTerminal)
{
    Arguments parsed;
    std::string error;
    if (!parseArguments(args, currentFolder, parsed, error)) {
        std::fprintf(err, "ordivex-cli: %s\n", error.c_str());
        return kExitBadArguments;
    }
    switch (parsed.action) {
    case Arguments::Action::Help:
        std::fputs(usageText().c_str(), out);
        return 0;
    case Arguments::Action::Version:
        std::fputs("ordivex-cli " ORDIVEX_VERSION "\n", out);
        return 0;
    case Arguments::Action::Run:
        break;
    }

    const platform::Picture dirIcon(resources::folderIconBmp());
    const platform::Picture fileIcon(resources::fileIconBmp());
    const platform::StringList css(styleSheetFor(parsed));

    std::unique_ptr<ProgressLine> progress;
    if (progressToTerminal && !parsed.quiet)
        progress = std::make_unique<ProgressLine>(err, terminalColumns(fileno(err)));

    const std::string topFolder = page_tree::pageFolder(parsed.destination, parsed.name);
    std::unique_ptr<search_index::SearchIndex> index;
    std::unique_ptr<entry_details::DetailsReader> detailsReader;
    ListingExtras extras;
    if (parsed.details) {
        detailsReader = std::make_unique<entry_details::DetailsReader>();
        extras.details = detailsReader.get();
    }
    if (parsed.search) {
        index = std::make_unique<search_index::SearchIndex>(topFolder, parsed.depth);
        extras.searchLink = true;
        extras.pages = index.get();
    }

    DirList list(parsed.source);
    list.listName = parsed.name;
    list.outDir = parsed.destination;
    try {
        list.generate(parsed.listFiles, parsed.depth, dirIcon, fileIcon, css, progress.get(),
                      &extras);
        if (index)
            index->finish(resources::searchPageTemplate(), parsed.source);
    } catch (const platform::Exception& failure) {
        progress.reset();
        std::fprintf(err, "ordivex-cli: %s\n", failure.message().c_str());
        return kExitFailed;
    } catch (const std::exception& failure) {
        progress.reset();
        std::fprintf(err, "ordivex-cli: %s\n", failure.what());
        return kExitFailed;
    }
    progress.reset();

    const std::string topPage = page_tree::pageOf(topFolder);
    std::fprintf(out, "%s\n", topPage.c_str());
    return 0;
}

} // namespace cli
