/*
 * Keeps a ticketed list of file paths under a mutex, and a lock that write steps share and
 * stopWriters takes for good. Once stopWriters has returned, no step is running and none can
 * begin, so steps no longer change the list that deleteAll walks.
 */
#include "platform/windows/live_temporaries.h"
#include "platform/write_steps.h"

#include <windows.h>

#include <map>
#include <mutex>

namespace platform::windows::live_temporaries {
namespace {

std::mutex guard;
std::map<int, std::wstring>& files()
{
    static std::map<int, std::wstring> recorded;
    return recorded;
}
int nextTicket = 0;

} // namespace

int add(const std::wstring& path)
{
    const std::lock_guard<std::mutex> lock(guard);
    const int ticket = nextTicket++;
    files().emplace(ticket, path);
    return ticket;
}

void remove(int ticket)
{
    const std::lock_guard<std::mutex> lock(guard);
    files().erase(ticket);
}

void deleteAll() noexcept
{
    const std::lock_guard<std::mutex> lock(guard);
    for (const auto& [ticket, path] : files())
        ::DeleteFileW(path.c_str());
}

} // namespace platform::windows::live_temporaries

namespace platform::write_steps {
namespace {

SRWLOCK steps = SRWLOCK_INIT;

} // namespace

WriteStep::WriteStep()
{
    ::AcquireSRWLockShared(&steps);
}

WriteStep::~WriteStep()
{
    ::ReleaseSRWLockShared(&steps);
}

// Waits for the running steps to end. The lock is not released here, so a later WriteStep blocks
// in its constructor.
void stopWriters() noexcept
{
    ::AcquireSRWLockExclusive(&steps);
}

} // namespace platform::write_steps
