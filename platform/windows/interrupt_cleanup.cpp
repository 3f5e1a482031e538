#include "platform/interrupt_cleanup.h"

#include "platform/windows/live_temporaries.h"
#include "platform/write_steps.h"

#include <windows.h>

namespace platform {
namespace {

BOOL WINAPI removeThenEnd(DWORD)
{
    // Windows runs this on a thread of its own while the others go on: they
    // finish the write step they are in, and begin none after.
    write_steps::stopWriters();
    windows::live_temporaries::deleteAll();
    return FALSE; // the next handler, the system's, ends the program as asked
}

} // namespace

void removeTemporariesOnInterrupt()
{
    ::SetConsoleCtrlHandler(removeThenEnd, TRUE);
}

} // namespace platform
