#pragma once
// Runs the batch command in process, its output and errors captured.

#include "cli/run.h"
#include "captured_stream.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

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

inline Outcome runCli(const std::vector<std::string>& args, const std::string& currentFolder,
               bool terminal = false)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(scratchStream(), &std::fclose);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> err(scratchStream(), &std::fclose);
    const int status = cli::run(args, currentFolder, out.get(), err.get(), terminal);
    return {status, test_support::contentsOf(out.get()), test_support::contentsOf(err.get())};
}

} // namespace test_support
