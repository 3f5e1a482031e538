#include "cli/progress_line.h"

#include "cli/terminal_text.h"
#include "platform/console.h"
#include "platform/interrupt_cleanup.h"

namespace cli {
namespace {
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
// Checking the clock on every entry would cost more than listing it.
constexpr std::uint64_t kEntriesBetweenClockChecks = 512;

std::string counted(std::uint64_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}
} // namespace

ProgressLine::ProgressLine(std::FILE* terminal, int columns) : terminal_(terminal), columns_(columns)
{
}

ProgressLine::~ProgressLine()
{
    clear();
}

std::string ProgressLine::format(std::uint64_t foldersDone, std::uint64_t entries,
                                 const std::string& folder, int columns)
{
    std::string line = counted(foldersDone, "folder", "folders") + ", " +
                       counted(entries, "entry", "entries") + ": ";
    const std::size_t width = columns > 1 ? static_cast<std::size_t>(columns - 1) : 0;
    if (line.size() >= width)
        return line.substr(0, width);
    const std::size_t room = width - line.size();
    // Control bytes in a folder name must not steer the terminal; the width is
    // counted in characters and a character is never cut in two.
    const std::string shown = terminalText(folder);
    // Keep the end of a long path: the folder's own name is what tells.
    if (characterCount(shown) <= room)
        line += shown;
    else if (room > 3)
        line += "..." + shown.substr(shown.size() - tailOfCharacters(shown, room - 3));
    return line;
}

void ProgressLine::folderEntered(const std::string& path)
{
    folder_ = path;
    drawIfDue();
}

void ProgressLine::entryListed()
{
    ++entries_;
    if (entries_ % kEntriesBetweenClockChecks == 0)
        drawIfDue();
}

void ProgressLine::archiveReading(const std::string& path, std::uint64_t entries)
{
    folder_ = path + " (" + std::to_string(entries) + " entries read)";
    drawIfDue();
}

void ProgressLine::folderWritten()
{
    ++foldersDone_;
    drawIfDue();
}

void ProgressLine::drawIfDue()
{
    const auto now = std::chrono::steady_clock::now();
    if (drawn_ && now - lastDraw_ < kRedrawInterval)
        return;
    lastDraw_ = now;
    drawn_ = true;
    if (terminal_ == stderr)
        platform::setLiveLineShown(true);
    const std::string shown = format(foldersDone_, entries_, folder_, columns_);
    platform::writeText(terminal_, "\r\033[K" + shown);
    std::fflush(terminal_);
}

void ProgressLine::clear()
{
    if (!drawn_)
        return;
    platform::writeText(terminal_, "\r\033[K");
    std::fflush(terminal_);
    drawn_ = false;
    if (terminal_ == stderr)
        platform::setLiveLineShown(false);
}

} // namespace cli
