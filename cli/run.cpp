/*
 * Turns parsed arguments into work and an exit status. Help and version texts are printed at once;
 * otherwise a listing is generated, the shelf is rebuilt, or both in that order. Results go to
 * `out` and messages to `err`, which the live progress line shares. Exceptions from the engine end
 * here as messages and statuses, while things that could not be read are counted by the observer
 * as the listing runs and turn a finished listing's status into 3.
 */
#include "cli/run.h"

#include "cli/arguments.h"
#include "cli/messages.h"
#include "cli/progress_line.h"
#include "cli/terminal_text.h"
#include "cli/version.h"

#include "engine/Dirlist.h"
#include "engine/auto_jobs.h"
#include "engine/generate_observer.h"
#include "engine/listing.h"
#include "engine/page_folder_check.h"
#include "engine/page_tree.h"
#include "engine/entry_details.h"
#include "engine/listing_record.h"
#include "engine/shelf.h"
#include "platform/console.h"
#include "platform/exception.h"
#include "platform/path.h"
#include "platform/volume.h"
#include "resources/icons.h"
#include "resources/search_page.h"
#include "resources/stylesheet.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>

namespace cli {
namespace {
constexpr int kExitFailed = 1;
constexpr int kExitBadArguments = 2;
constexpr int kExitFoldersUnread = 3;

// One line on stderr; names in it are escaped for the terminal.
void report(std::FILE* err, const std::string& text)
{
    // The final newline is added after the escaping, which would turn it into \x0A. A line break
    // inside a name is escaped that way, so it cannot split a message in two.
    platform::writeText(err, "ordivex-cli: " + terminalText(text) + "\n");
}

// Passes progress on to the live line, if any, and names each folder that
// could not be read.
class RunObserver : public GenerateObserver {
public:
    RunObserver(std::FILE* err, std::unique_ptr<ProgressLine> progress)
        : err_(err), progress_(std::move(progress))
    {
    }
    void folderEntered(const std::string& path) override
    {
        if (progress_)
            progress_->folderEntered(path);
    }
    void entryListed() override
    {
        if (progress_)
            progress_->entryListed();
    }
    void folderWritten() override
    {
        if (progress_)
            progress_->folderWritten();
    }
    void folderUnreadable(const std::string& path, const std::string& reason) override
    {
        // The live line is written to the same stream, so it is cleared first; otherwise the
        // message would run into it.
        endProgress();
        report(err_, cannot("read folder " + quoted(path), reason));
        ++unreadFolders_;
    }
    void entryUnreadable(const std::string& path, const std::string& reason) override
    {
        endProgress();
        report(err_, cannot("query " + quoted(path), reason));
        // Entries share the counter with folders and archives, so a single failed query is enough
        // for exit status 3.
        ++unreadFolders_;
    }
    // Reported but not counted: the page folder was written, only under another name, so the exit
    // status stays as it is.
    void pageFolderRenamed(const std::string& sourceFolder, const std::string& pageFolder,
                           const std::string& reason) override
    {
        endProgress();
        report(err_, "page folder of " + sourceFolder + " written as " + pageFolder + ": " + reason);
    }
    void archiveReading(const std::string& path, std::uint64_t entries) override
    {
        if (progress_)
            progress_->archiveReading(path, entries);
    }
    void archiveUnreadable(const std::string& path, const std::string& reason) override
    {
        endProgress();
        report(err_, cannot("read archive " + quoted(path), reason));
        ++unreadFolders_;
    }
    // Does nothing without a live line, and may be called repeatedly: before each message and
    // again when the run ends.
    void endProgress()
    {
        if (progress_)
            progress_->clear();
    }
    int unreadFolders() const { return unreadFolders_; }

private:
    std::FILE* err_;
    // Null when no live line is wanted, hence the check before each use.
    std::unique_ptr<ProgressLine> progress_;
    int unreadFolders_ = 0;
};

// The result keeps a pointer to `parsed.exclusions`, so `parsed` must outlive every use of the
// options.
listing::Options listingOptions(const Arguments& parsed, std::string_view searchPage)
{
    listing::Options options;
    options.listFiles = parsed.listFiles;
    options.depth = parsed.depth;
    // A job count of 0 means none was chosen, and one is derived from the source folder; a count
    // of 4 is taken as given.
    options.jobs = parsed.jobs != 0 ? parsed.jobs : auto_jobs::jobsFor(parsed.source);
    options.archives = parsed.archives;
    options.details = parsed.details;
    options.search = parsed.search;
    options.searchPage = searchPage;
    if (!parsed.exclusions.empty())
        options.exclusions = &parsed.exclusions;
    // Both formats may be asked for in one run; CSV then comes first.
    if (parsed.exportCsv)
        options.exports.push_back(export_records::Format::Csv);
    if (parsed.exportJson)
        options.exports.push_back(export_records::Format::JsonLines);
    return options;
}

// Leaves out the colon when there is no reason, so a message never ends in ": ".
std::string withReason(const platform::Exception& failure)
{
    return failure.reason().empty() ? failure.message() : failure.message() + ": " + failure.reason();
}

std::string overlapMessage(page_folder_check::Overlap overlap, const std::string& pageFolder,
                           const std::string& source)
{
    using page_folder_check::Overlap;
    // The last branch takes every remaining value, so a new kind of overlap needs its own case
    // here or it is reported as holding the source.
    const std::string why = overlap == Overlap::IsSource       ? "it is the source folder itself"
                            : overlap == Overlap::InsideSource ? "it lies inside the source folder " + quoted(source)
                                                               : "it holds the source folder " + quoted(source);
    return cannot("write the listing into " + quoted(pageFolder), why + "; nothing was written");
}

// The help or the version, written whole or reported.
int show(std::FILE* out, std::FILE* err, const std::string& text)
{
    // Flushing makes a failure of buffered output, such as a full disk, show here instead of after
    // success has been returned.
    if (!platform::writeText(out, text) || std::fflush(out) != 0) {
        report(err, cannot("write to standard output", std::strerror(errno)));
        return kExitFailed;
    }
    return 0;
}

// Rebuilds the shelf of the destination; the exit status, as for a listing.
int rebuildShelf(const Arguments& parsed, std::FILE* out, std::FILE* err)
{
    shelf::Outcome outcome;
    try {
        outcome = shelf::build(parsed.destination, resources::withScript(resources::shelfPageTemplate()));
    } catch (const platform::Exception& failure) {
        report(err, withReason(failure));
        return kExitFailed;
    } catch (const std::exception& failure) {
        report(err, cannot("rebuild the shelf", failure.what()));
        return kExitFailed;
    }
    // A refused listing does not stop the shelf: each is named, the shelf page's path is still
    // printed, and the status becomes 3.
    for (const shelf::Refusal& refusal : outcome.refused)
        report(err, cannot("search listing " + quoted(refusal.listing),
                           refusal.reason + "; it is left out of the shelf"));
    if (show(out, err, platform::joinPath(parsed.destination, page_tree::kShelfPageFile) + "\n") != 0)
        return kExitFailed;
    return outcome.refused.empty() ? 0 : kExitFoldersUnread;
}

int runListing(const Arguments& parsed, std::FILE* out, std::FILE* err, bool progressToTerminal);

} // namespace

int run(const std::vector<std::string>& args, const std::string& currentFolder, std::FILE* out,
        std::FILE* err, bool progressToTerminal)
{
    Arguments parsed;
    std::string error;
    if (!parseArguments(args, currentFolder, parsed, error)) {
        report(err, error);
        return kExitBadArguments;
    }
    switch (parsed.action) {
    case Arguments::Action::Help:
        return show(out, err, usageText());
    case Arguments::Action::Version:
        return show(out, err, "ordivex-cli " ORDIVEX_VERSION "\n");
    case Arguments::Action::Run:
        break;
    }
    // Without a listing the status starts at 0, so a shelf asked for alone is still rebuilt.
    const int listed = parsed.listing ? runListing(parsed, out, err, progressToTerminal) : 0;
    // Status 3 means the listing was written with gaps, so the shelf still follows; 1 and 2 end
    // the run here.
    if (!parsed.shelf || (listed != 0 && listed != kExitFoldersUnread))
        return listed;
    const int shelved = rebuildShelf(parsed, out, err);
    // A shelf problem outranks the listing's: 3 then 1 gives 1, while 3 then 0 keeps 3, so the
    // gaps are not forgotten.
    return shelved != 0 ? shelved : listed;
}

namespace {

int runListing(const Arguments& parsed, std::FILE* out, std::FILE* err, bool progressToTerminal)
{
    const std::string_view searchPage = resources::searchPage();
    const platform::Picture dirIcon(resources::folderIconBmp());
    const platform::Picture fileIcon(resources::fileIconBmp());
    const platform::StringList css(resources::styleSheetFor(resources::styleSheetLines(), parsed.details));

    std::unique_ptr<ProgressLine> progress;
    // Quiet only drops the live line; the observer still reports what could not be read.
    if (progressToTerminal && !parsed.quiet)
        progress = std::make_unique<ProgressLine>(err, platform::terminalColumns(err));
    RunObserver observer(err, std::move(progress));

    // Worked out before the run because the overlap message needs it as well as the final output.
    const std::string topFolder = page_tree::pageFolder(parsed.destination, parsed.name);
    DirList list(parsed.source);
    list.listName = parsed.name;
    list.outDir = parsed.destination;
    try {
        listing::make(list, {dirIcon, fileIcon, css}, listingOptions(parsed, searchPage), &observer);
    } catch (const page_folder_check::EPageFolderOverlap& overlap) {
        // An overlap comes from the folders the user chose, so it counts as bad arguments (2), not
        // as a failed run (1).
        observer.endProgress();
        report(err, overlapMessage(overlap.overlap(), topFolder, parsed.source));
        return kExitBadArguments;
    } catch (const platform::Exception& failure) {
        observer.endProgress();
        report(err, withReason(failure));
        return kExitFailed;
    } catch (const std::exception& failure) {
        observer.endProgress();
        report(err, cannot("finish the listing", failure.what()));
        return kExitFailed;
    }
    // Cleared before the path is printed, since both streams may show on the same terminal.
    observer.endProgress();

    const std::string topPage = page_tree::pageOf(topFolder);
    // Failing to print the path gives 1 even when folders were unread, so 3 is returned only after
    // the path has been written.
    if (show(out, err, topPage + "\n") != 0)
        return kExitFailed;
    return observer.unreadFolders() > 0 ? kExitFoldersUnread : 0;
}

} // namespace

} // namespace cli
