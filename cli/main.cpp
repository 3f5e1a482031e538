/*
 * Runs the command on the process's own arguments, folder and streams, and returns its status as
 * the exit status.
 */
#include "cli/run.h"

#include "platform/console.h"
#include "platform/interrupt_cleanup.h"
#include "platform/process.h"

#include <cstdio>

int main(int argc, char** argv)
{
    // An interrupted run leaves no temporary file behind.
    platform::removeTemporariesOnInterrupt();
    const int status = cli::run(platform::commandLineArguments(argc, argv),
                                platform::currentFolder(), stdout, stderr,
                                platform::isLiveTerminal(stderr));
    // Buffered output may fail only here, as on a full disc; a status already nonzero is kept,
    // since it says more.
    if (std::fflush(stdout) != 0 && status == 0)
        return 1;
    return status;
}
