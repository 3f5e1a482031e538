#include "platform/interrupt_cleanup.h"

#include "platform/windows/live_temporaries.h"

#include <windows.h>

namespace platform {
namespace {

BOOL WINAPI removeThenEnd(DWORD)
{
    windows::live_temporaries::deleteAll();
    return FALSE; // the next handler, the system's, ends the program as asked
}

} // namespace

void removeTemporariesOnInterrupt()
{
    ::SetConsoleCtrlHandler(removeThenEnd, TRUE);
}

} // namespace platform
