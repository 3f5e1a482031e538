#pragma once
// What a program wrote to a stream the test handed it.

#include <cstdio>
#include <string>

namespace test_support {

// Everything written to `file` so far, read back from its start.
inline std::string contentsOf(std::FILE* file)
{
    std::fflush(file);
    std::rewind(file);
    std::string text;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, file))
        text.append(buffer, n);
    return text;
}

} // namespace test_support
