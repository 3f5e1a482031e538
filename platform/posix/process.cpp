/*
 * Turns argv into strings without the program's name, and finds the current folder, or "." when
 * the system cannot tell it.
 */
#include "platform/process.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

std::vector<std::string> commandLineArguments(int argc, char** argv)
{
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

std::string currentFolder()
{
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        // ERANGE means the path did not fit, so the buffer doubles from 4096 to 8192 and on.
        if (errno != ERANGE)
            return ".";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

} // namespace platform
