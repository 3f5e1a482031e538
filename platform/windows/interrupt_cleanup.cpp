#include "platform/interrupt_cleanup.h"

#include "platform/windows/live_temporaries.h"
#include "platform/write_steps.h"

#include <windows.h>

#include <atomic>

namespace platform {
namespace {

// The handler runs on a thread of its own.
std::atomic<bool> liveLineShown{false};

BOOL WINAPI removeThenEnd(DWORD)
{
    // Windows runs this on a thread of its own while the others go on: they
    // finish the write step they are in, and begin none after.
    write_steps::stopWriters();
    windows::live_temporaries::deleteAll();
    if (liveLineShown.load()) {
        // The line is shown only on a console with its erase sequence on.
        static constexpr wchar_t kErase[] = L"\r\x1b[K";
        DWORD written = 0;
        ::WriteConsoleW(::GetStdHandle(STD_ERROR_HANDLE), kErase, 4, &written, nullptr);
    }
    return FALSE; // the next handler, the system's, ends the program as asked
}

} // namespace

void removeTemporariesOnInterrupt()
{
    ::SetConsoleCtrlHandler(removeThenEnd, TRUE);
}

void setLiveLineShown(bool shown)
{
    liveLineShown.store(shown);
}

} // namespace platform
