#include "platform/interrupt_cleanup.h"

#include "platform/posix/live_temporaries.h"
#include "platform/write_steps.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <initializer_list>

namespace platform {
namespace {

// Set by the thread that writes the progress line, read by the one that
// takes the interruptions.
std::atomic<bool> liveLineShown{false};

sigset_t interruptions()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
        sigaddset(&set, signal);
    return set;
}

// The one thread that takes the interruptions. Being an ordinary thread, not
// a handler, it may wait: for the writers to finish the step they are in,
// after which none writes again, so what it removes stays removed.
void* removeThenEnd(void*)
{
    const sigset_t set = interruptions();
    int signal = 0;
    while (sigwait(&set, &signal) != 0) {
    }
    write_steps::stopWriters();
    live_temporaries::unlinkAll();
    if (liveLineShown.load()) {
        static constexpr char kErase[] = "\r\033[K";
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kErase, sizeof kErase - 1);
    }
    // The signal, raised again with its default action, ends the program as
    // it would have ended it.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    return nullptr;
}

} // namespace

void removeTemporariesOnInterrupt()
{
    // Blocked here, before any other thread is started, so every thread the
    // program starts has them blocked too and only removeThenEnd takes them.
    // A SIGPIPE raised by a write to a closed pipe stays with its thread, and
    // the write fails with EPIPE, which is reported.
    const sigset_t set = interruptions();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
    pthread_t taker;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    const bool started = ::pthread_create(&taker, &attributes, removeThenEnd, nullptr) == 0;
    pthread_attr_destroy(&attributes);
    if (!started)
        ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr); // the system's defaults, then
    // Past a file-size limit a write then fails, and the save reports it,
    // rather than the signal ending the program with a temporary left behind.
    ::signal(SIGXFSZ, SIG_IGN);
}

void setLiveLineShown(bool shown)
{
    liveLineShown.store(shown);
}

} // namespace platform
