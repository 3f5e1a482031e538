/*
 * Gathers a run's progress on the generating thread and turns it into one line of text on the
 * page's. The counters are atomics and the path sits behind a mutex, as both threads use them at
 * once.
 */
#include "wizard/run_progress.h"

#include "pages/page_rules.h"
#include "qt/file_system_text.h"

#include <QFontMetrics>

namespace wizard {
namespace {

std::function<void()>& folderWrittenHook()
{
    static std::function<void()> hook;
    return hook;
}

// The page rules' counts, as shown text.
QString counts(std::uint64_t foldersDone, std::uint64_t entries)
{
    return QString::fromStdString(page_rules::progressCounts(static_cast<std::int64_t>(foldersDone),
                                                             static_cast<std::int64_t>(entries)));
}

} // namespace

void RunProgress::folderEntered(const std::string& path)
{
    const std::lock_guard<std::mutex> hold(folderLock_);
    folder_ = path;
}

void RunProgress::entryListed()
{
    entries_.fetch_add(1, std::memory_order_relaxed);
}

void RunProgress::folderWritten()
{
    // Raised before the hook runs, so a run held there already counts this folder.
    foldersDone_.fetch_add(1, std::memory_order_relaxed);
    if (const std::function<void()>& hook = folderWrittenHook())
        hook();
}

QString RunProgress::line(const QFontMetrics& metrics, int width) const
{
    // Copied under the lock and measured after it, so font work does not hold up the generating
    // thread.
    std::string folder;
    {
        const std::lock_guard<std::mutex> hold(folderLock_);
        folder = folder_;
    }
    const QString start =
        counts(foldersDone_.load(std::memory_order_relaxed), entries_.load(std::memory_order_relaxed));
    // The counts stay whole and the path gets the rest: 400 pixels less 120 for the counts leaves
    // 280.
    return start + metrics.elidedText(gui::displayText(page_rules::progressFolder(folder)), Qt::ElideLeft,
                                      width - metrics.horizontalAdvance(start));
}

void RunProgress::setFolderWrittenHook(std::function<void()> hook)
{
    folderWrittenHook() = std::move(hook);
}

} // namespace wizard
