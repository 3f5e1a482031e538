#pragma once
// What a program wrote to a stream the test handed it.

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace test_support {

// A stream to a file of its own, gone once closed. (The Windows C runtime's
// tmpfile() makes its files in the drive's root under names that test
// processes running side by side share.)
inline std::FILE* scratchStream()
{
#ifdef _WIN32
    wchar_t folder[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    if (::GetTempPathW(MAX_PATH + 1, folder) == 0 || ::GetTempFileNameW(folder, L"ovx", 0, name) == 0)
        return nullptr;
    return ::_wfopen(name, L"w+bD");
#else
    return std::tmpfile();
#endif
}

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
