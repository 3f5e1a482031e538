#include "win32/test_log.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

namespace win32 {
namespace {

const std::wstring& logPath()
{
    static const std::wstring path = [] {
        std::wstring value(32768, L'\0');
        const DWORD length = GetEnvironmentVariableW(L"ORDIVEX_TEST_LOG", value.data(),
                                                     static_cast<DWORD>(value.size()));
        value.resize(length < value.size() ? length : 0);
        return value;
    }();
    return path;
}

// A line was written since the loop last had nothing to do.
std::atomic<bool> written{false};

// Nothing is waiting in the thread's queue: no input, no message, no window
// to paint (a timer of ours may be due).
bool queueIdle()
{
    return (HIWORD(GetQueueStatus(QS_ALLINPUT)) & ~QS_TIMER) == 0;
}

std::string& modalEvent()
{
    static std::string event;
    return event;
}

// Runs in the modal window's own loop, after it has drawn what was due.
void CALLBACK checkModalReady(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND active = GetActiveWindow();
    wchar_t name[16];
    if (active == nullptr || GetClassNameW(active, name, 16) == 0 || lstrcmpW(name, L"#32770") != 0)
        return;
    HWND focus = GetFocus();
    if (focus == nullptr || (focus != active && IsChild(active, focus) == FALSE) || !queueIdle())
        return;
    KillTimer(nullptr, timer);
    TestLog::write({modalEvent()});
}

} // namespace

bool TestLog::active()
{
    return !logPath().empty();
}

void TestLog::write(std::initializer_list<std::string_view> fields)
{
    if (!active())
        return;
    std::string line;
    for (std::string_view field : fields) {
        if (!line.empty())
            line.push_back('\t');
        line.append(field);
    }
    line.push_back('\n');
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    if (FILE* file = _wfopen(logPath().c_str(), L"ab")) {
        std::fwrite(line.data(), 1, line.size(), file);
        std::fclose(file);
    }
    written.store(true);
}

void TestLog::idle()
{
    if (!active() || !written.load() || !queueIdle())
        return;
    written.store(false);
    write({"idle"});
    written.store(false);
}

TestLog::ModalReady::ModalReady(std::string_view event)
{
    if (!active())
        return;
    modalEvent() = std::string(event);
    // A thread timer reaches the modal loop's dispatch; the lowest of
    // messages, it comes only once there is nothing to draw.
    constexpr UINT kCheckEveryMs = 20;
    timer_ = SetTimer(nullptr, 0, kCheckEveryMs, checkModalReady);
}

TestLog::ModalReady::~ModalReady()
{
    if (timer_ != 0)
        KillTimer(nullptr, timer_);
}

} // namespace win32
