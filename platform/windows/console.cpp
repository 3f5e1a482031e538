/*
 * Writes text to a stream, as UTF-16 when a console is behind it and as unchanged bytes otherwise,
 * and tells whether that console takes escape sequences and how wide it is. Each function looks up
 * the console afresh. Both ways of writing bypass stdio, which is why it is flushed first, and go
 * on from the count really written until nothing is left.
 */
#include "platform/console.h"

#include "platform/windows/wide_text.h"

#include <windows.h>

#include <io.h>

#include <algorithm>

#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif

namespace platform {
namespace {

// The console behind the stream, or nullptr when it goes to a file or a pipe.
HANDLE consoleOf(std::FILE* stream)
{
    const intptr_t os = ::_get_osfhandle(::_fileno(stream));
    if (os == -1)
        return nullptr;
    const auto handle = reinterpret_cast<HANDLE>(os);
    DWORD mode = 0;
    // GetConsoleMode fails for a handle that is not a console, which is the test here; the mode
    // itself is not used.
    return ::GetConsoleMode(handle, &mode) != 0 ? handle : nullptr;
}

} // namespace

bool writeText(std::FILE* stream, std::string_view text)
{
    if (std::fflush(stream) != 0) // keep the order with anything written through stdio
        return false;
    const HANDLE console = consoleOf(stream);
    if (console == nullptr) {
        // Straight to the file or pipe: the C runtime's text mode would turn
        // each "\n" into "\r\n".
        const intptr_t os = ::_get_osfhandle(::_fileno(stream));
        if (os == -1)
            return false;
        while (!text.empty()) {
            DWORD done = 0;
            // The cap of 1 MiB keeps the size within a DWORD. A write that succeeds but takes
            // nothing counts as a failure, or the loop would not end.
            if (::WriteFile(reinterpret_cast<HANDLE>(os), text.data(),
                            static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 20)), &done,
                            nullptr) == 0 || done == 0)
                return false;
            text.remove_prefix(done);
        }
        return true;
    }
    const std::wstring wide = windows::widen(text);
    const wchar_t* data = wide.data();
    std::size_t left = wide.size();
    while (left > 0) {
        DWORD done = 0;
        // Counted in UTF-16 units: 20000 go out as 8192, 8192 and 3616 when each write takes its
        // whole chunk.
        const DWORD chunk = static_cast<DWORD>(left < 8192 ? left : 8192);
        if (::WriteConsoleW(console, data, chunk, &done, nullptr) == 0 || done == 0)
            return false;
        data += done;
        left -= done;
    }
    return true;
}

bool isLiveTerminal(std::FILE* stream)
{
    const HANDLE console = consoleOf(stream);
    DWORD mode = 0;
    if (console == nullptr || ::GetConsoleMode(console, &mode) == 0)
        return false;
    // Asking may change the console: the mode is switched on if it was off, the other bits kept,
    // and it stays on afterwards.
    return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
           ::SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

int terminalColumns(std::FILE* stream)
{
    CONSOLE_SCREEN_BUFFER_INFO information{};
    const HANDLE console = consoleOf(stream);
    if (console != nullptr && ::GetConsoleScreenBufferInfo(console, &information) != 0) {
        // The visible window, not the whole buffer; both edges are inclusive, so 0 to 119 gives
        // 120.
        const int columns = information.srWindow.Right - information.srWindow.Left + 1;
        if (columns > 0)
            return columns;
    }
    return 80;
}

} // namespace platform
