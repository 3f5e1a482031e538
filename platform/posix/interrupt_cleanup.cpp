#include "platform/interrupt_cleanup.h"

#include "platform/posix/live_temporaries.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <initializer_list>

namespace platform {
namespace {

volatile std::sig_atomic_t liveLineShown = 0;

void removeThenEnd(int signal)
{
    live_temporaries::unlinkAll();
    if (liveLineShown != 0) {
        static constexpr char kErase[] = "\r\033[K";
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kErase, sizeof kErase - 1);
    }
    // The handler was set with SA_RESETHAND: the signal, raised again, ends the
    // program as it would have, once this handler returns.
    ::raise(signal);
}

} // namespace

void removeTemporariesOnInterrupt()
{
    struct sigaction action {};
    action.sa_handler = removeThenEnd;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
        ::sigaction(signal, &action, nullptr);
    // Past a file-size limit a write then fails, and the save reports it,
    // rather than the signal ending the program with a temporary left behind.
    ::signal(SIGXFSZ, SIG_IGN);
}

void setLiveLineShown(bool shown)
{
    liveLineShown = shown ? 1 : 0;
}

} // namespace platform
