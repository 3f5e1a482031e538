/*
 * Writes text to a C stream and finds out whether a terminal is behind it and how wide it is.
 */
#include "platform/console.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {

bool writeText(std::FILE* stream, std::string_view text)
{
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

bool isLiveTerminal(std::FILE* stream)
{
    return ::isatty(::fileno(stream)) == 1;
}

int terminalColumns(std::FILE* stream)
{
    winsize size{};
    // A terminal may answer with zero columns, so that too falls back to 80.
    if (::ioctl(::fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

} // namespace platform
