#include "wizard/run_progress.h"

#include "qt/file_system_text.h"

#include <QFontMetrics>

namespace wizard {
namespace {

std::function<void()>& folderWrittenHook()
{
    static std::function<void()> hook;
    return hook;
}

QString counted(std::uint64_t count, const char* one, const char* many)
{
    return QString::number(count) + QLatin1Char(' ') + QString::fromUtf8(count == 1 ? one : many);
}

// A folder name may hold any byte but "/": a control character would break the
// line or show as nothing.
QString shownPath(QString path)
{
    for (QChar& character : path)
        if (character.unicode() < 0x20 || character.unicode() == 0x7F)
            character = QLatin1Char('?');
    return path;
}

QString counts(std::uint64_t foldersDone, std::uint64_t entries)
{
    return counted(foldersDone, "diretório", "diretórios") + QStringLiteral(", ") +
           counted(entries, "item", "itens") + QStringLiteral(": ");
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
    foldersDone_.fetch_add(1, std::memory_order_relaxed);
    if (const std::function<void()>& hook = folderWrittenHook())
        hook();
}

QString RunProgress::format(std::uint64_t foldersDone, std::uint64_t entries, const QString& folder)
{
    return counts(foldersDone, entries) + shownPath(folder);
}

QString RunProgress::line(const QFontMetrics& metrics, int width) const
{
    std::string folder;
    {
        const std::lock_guard<std::mutex> hold(folderLock_);
        folder = folder_;
    }
    const QString start =
        counts(foldersDone_.load(std::memory_order_relaxed), entries_.load(std::memory_order_relaxed));
    return start + metrics.elidedText(shownPath(gui::displayText(folder)), Qt::ElideLeft,
                                      width - metrics.horizontalAdvance(start));
}

void RunProgress::setFolderWrittenHook(std::function<void()> hook)
{
    folderWrittenHook() = std::move(hook);
}

} // namespace wizard
