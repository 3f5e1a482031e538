#pragma once
// Text for the user: messages, the progress line, the top page's path. The
// program's text is UTF-8; on a Windows console it is shown through the
// console's own wide-character call, so every name reads right whatever the
// console's code page. Anywhere else (a file, a pipe) the UTF-8 bytes go out
// unchanged, with "\n" line ends on every system.

#include <cstdio>
#include <string_view>

namespace platform {

// False when the text could not be written whole.
bool writeText(std::FILE* stream, std::string_view text);

// Whether the stream is a terminal that shows the live progress line (which
// redraws itself with "\r" and the erase-line sequence ESC [ K); on a Windows
// console this turns that sequence on.
bool isLiveTerminal(std::FILE* stream);

// The terminal's width in columns, or 80 when it cannot be told.
int terminalColumns(std::FILE* stream);

} // namespace platform
