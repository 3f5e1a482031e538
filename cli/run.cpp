#include "cli/run.h"

#include "cli/arguments.h"
#include "cli/progress_line.h"
#include "cli/version.h"

#include "engine/Dirlist.h"
#include "engine/page_tree.h"
#include "platform/console.h"
#include "platform/exception.h"
#include "platform/path.h"
#include "resources/icons.h"
#include "resources/stylesheet.h"

#include <memory>

namespace cli {
namespace {
constexpr int kExitBadArguments = 2;
constexpr int kExitFailed = 1;
} // namespace

int run(const std::vector<std::string>& args, const std::string& currentFolder, std::FILE* out,
        std::FILE* err, bool progressToTerminal)
{
    Arguments parsed;
    std::string error;
    if (!parseArguments(args, currentFolder, parsed, error)) {
        platform::writeText(err, "ordivex-cli: " + error + "\n");
        return kExitBadArguments;
    }
    switch (parsed.action) {
    case Arguments::Action::Help:
        platform::writeText(out, usageText());
        return 0;
    case Arguments::Action::Version:
        platform::writeText(out, "ordivex-cli " ORDIVEX_VERSION "\n");
        return 0;
    case Arguments::Action::Run:
        break;
    }

    const platform::Picture dirIcon(resources::folderIconBmp());
    const platform::Picture fileIcon(resources::fileIconBmp());
    const platform::StringList css(resources::styleSheetLines());

    std::unique_ptr<ProgressLine> progress;
    if (progressToTerminal && !parsed.quiet)
        progress = std::make_unique<ProgressLine>(err, platform::terminalColumns(err));

    DirList list(parsed.source);
    list.listName = parsed.name;
    list.outDir = parsed.destination;
    try {
        list.generate(parsed.listFiles, parsed.depth, dirIcon, fileIcon, css, progress.get());
    } catch (const platform::Exception& failure) {
        progress.reset();
        platform::writeText(err, "ordivex-cli: " + failure.message() + "\n");
        return kExitFailed;
    } catch (const std::exception& failure) {
        progress.reset();
        platform::writeText(err, std::string("ordivex-cli: ") + failure.what() + "\n");
        return kExitFailed;
    }
    progress.reset();

    const std::string topPage =
        page_tree::pageOf(page_tree::pageFolder(parsed.destination, parsed.name));
    platform::writeText(out, topPage + "\n");
    return 0;
}

} // namespace cli
