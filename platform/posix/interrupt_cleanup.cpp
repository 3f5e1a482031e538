#include "platform/interrupt_cleanup.h"

#include "platform/posix/live_temporaries.h"

#include <signal.h>

#include <initializer_list>

namespace platform {
namespace {

void removeThenEnd(int signal)
{
    live_temporaries::unlinkAll();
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

} // namespace platform
