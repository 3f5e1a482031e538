/*
 * Calls cli::run directly, with two scratch streams where its output and error text go, and
 * returns the status beside all that was written to each.
 */
#pragma once
// Runs the batch command in process, its output and errors captured.

#include "cli/run.h"
#include "captured_stream.h"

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

inline Outcome runCli(const std::vector<std::string>& args, const std::string& currentFolder,
               bool terminal = false)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(scratchStream(), &std::fclose);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> err(scratchStream(), &std::fclose);
    const int status = cli::run(args, currentFolder, out.get(), err.get(), terminal);
    // Both texts are read here, while the streams are open: the unique_ptrs close them as the
    // function returns.
    return {status, test_support::contentsOf(out.get()), test_support::contentsOf(err.get())};
}

} // namespace test_support
