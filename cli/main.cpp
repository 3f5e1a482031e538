#include "cli/run.h"

#include "platform/interrupt_cleanup.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string currentFolder()
{
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return ".";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

} // namespace

int main(int argc, char** argv)
{
    // An interrupted run leaves no temporary file behind.
    platform::removeTemporariesOnInterrupt();
    std::vector<std::string> args(argv + 1, argv + argc);
    const int status =
        cli::run(args, currentFolder(), stdout, stderr, ::isatty(STDERR_FILENO) == 1);
    if (std::fflush(stdout) != 0 && status == 0)
        return 1;
    return status;
}
