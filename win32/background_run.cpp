/*
 * Runs the caller's work on a second thread while the calling thread keeps pumping messages, so
 * windows repaint but input is thrown away. The worker reports through Counter, which holds the
 * shared counts and posts a thread message when news is due; the loop in run answers by reading
 * the counts and calling the progress callback. A final thread message ends the loop. Only then is
 * the worker joined, the page enabled again, and a quit request or exception held back during the
 * run passed on.
 */
#include "win32/background_run.h"

#include "win32/application.h"
#include "win32/page_frame.h"
#include "win32/test_log.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

namespace win32 {
namespace {

constexpr UINT kProgressMessage = WM_APP + 1;
constexpr UINT kDoneMessage = WM_APP + 2;
constexpr auto kProgressInterval = std::chrono::milliseconds(100);
// Looking at the clock on every entry would cost more than listing it.
constexpr std::int64_t kEntriesBetweenClockChecks = 256;

// Counts on the worker; tells the user-interface thread at most ten times a
// second, and never while it has not yet taken the last news.
class Counter : public GenerateObserver {
public:
    explicit Counter(DWORD uiThread) : uiThread_(uiThread) {}

    void folderEntered(const std::string& path) override
    {
        {
            // The worker replaces this string while the user-interface thread may be copying it,
            // so both sides take the lock.
            const std::lock_guard<std::mutex> hold(folderLock_);
            folder_ = path;
        }
        tellIfDue();
    }
    void entryListed() override
    {
        // fetch_add returns the count before the addition, so the 1st, 257th and 513th entries
        // look at the clock.
        if (entries_.fetch_add(1, std::memory_order_relaxed) % kEntriesBetweenClockChecks == 0)
            tellIfDue();
    }
    void folderWritten() override
    {
        folders_.fetch_add(1, std::memory_order_relaxed);
        tellIfDue();
    }

    std::int64_t folders() const { return folders_.load(std::memory_order_relaxed); }
    std::int64_t entries() const { return entries_.load(std::memory_order_relaxed); }
    std::string folder() const
    {
        const std::lock_guard<std::mutex> hold(folderLock_);
        return folder_;
    }
    void taken() { pending_.store(false, std::memory_order_release); }

private:
    void tellIfDue()
    {
        const auto now = std::chrono::steady_clock::now();
        // The interval is tested first because exchange sets the flag: set without a message being
        // posted, it would never be cleared and no more progress would be sent.
        if (now - last_ < kProgressInterval || pending_.exchange(true, std::memory_order_acq_rel))
            return;
        last_ = now;
        PostThreadMessageW(uiThread_, kProgressMessage, 0, 0);
    }

    DWORD uiThread_;
    std::atomic<std::int64_t> folders_{0};
    std::atomic<std::int64_t> entries_{0};
    std::atomic<bool> pending_{false};
    // Used in tellIfDue without a lock, so the observer calls must come from one thread at a time.
    std::chrono::steady_clock::time_point last_{};
    mutable std::mutex folderLock_;
    std::string folder_;
};

// Covers the mouse over captions and borders too, so a click on a title bar during the run is
// dropped like one on the page.
bool isInput(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK);
}

void dropPendingInput()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    while (PeekMessageW(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
}

// The line is news, not a result: a failure to show it must not end the wait
// for the worker (nor leave the worker running unjoined).
void showProgress(const BackgroundRun::Progress& progress, const Counter& counter) noexcept
{
    try {
        progress(counter.folders(), counter.entries(), counter.folder());
    } catch (...) {
    }
}

} // namespace

void BackgroundRun::run(PageFrame& page, const Work& work, const Progress& progress)
{
    Application& application = Application::instance();
    application.setBusy(true);
    page.setEnabled(false);
    UpdateWindow(page.window());

    TestLog::write({"run-started"});
    const DWORD uiThread = GetCurrentThreadId();
    Counter counter(uiThread);
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work(counter);
        } catch (...) {
            failure = std::current_exception();
        }
        // Posted whether the work succeeded or threw, and after the exception is stored; the loop
        // in run ends on nothing else.
        PostThreadMessageW(uiThread, kDoneMessage, 0, 0);
    });

    bool quit = false;
    int quitCode = 0;
    for (;;) {
        MSG message;
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
            // Kept for the main loop once the run is over.
            quit = true;
            quitCode = static_cast<int>(message.wParam);
            continue;
        }
        if (message.hwnd == nullptr && message.message == kDoneMessage)
            break;
        if (message.hwnd == nullptr && message.message == kProgressMessage) {
            // Cleared before the counts are read, so news that arrives while the line is being
            // drawn posts a fresh message.
            counter.taken();
            showProgress(progress, counter);
            continue;
        }
        if (isInput(message.message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    worker.join();
    // Shows the final counts, which may have moved on since the last timed message.
    showProgress(progress, counter);
    TestLog::write({"run-finished", std::to_string(counter.folders())});

    // Has to come before the page is enabled, or waiting clicks and keys would reach its controls.
    dropPendingInput();
    page.setEnabled(true);
    application.setBusy(false);
    if (quit)
        PostQuitMessage(quitCode);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace win32
