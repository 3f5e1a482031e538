// The command line of the batch command: any arguments (the input's bytes
// cut at each zero byte) are either taken, within the limits the options
// have, or refused with a one-line message and exit 2, before anything is
// read or written.

#include "cli/arguments.h"
#include "cli/run.h"
#include "fuzz_check.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// What the run wrote to a stream.
std::string contentsOf(std::FILE* file)
{
    std::string text;
    std::rewind(file);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> args;
    std::string_view rest = fuzz::asText(data, size);
    while (!rest.empty()) {
        const std::size_t cut = rest.find('\0');
        args.emplace_back(rest.substr(0, cut));
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    }
    // A folder that does not exist stands for the working folder, so no
    // relative path reaches a real folder and no listing is ever made.
    const std::string currentFolder = "/nonexistent-folder-for-arguments";

    cli::Arguments parsed;
    std::string error;
    if (cli::parseArguments(args, currentFolder, parsed, error)) {
        FUZZ_CHECK(parsed.depth >= 0 && parsed.depth <= 4);
        FUZZ_CHECK(parsed.jobs >= 0 && parsed.jobs <= 64); // 0: auto
        // A run lists a source, or with --shelf alone rebuilds a destination's shelf.
        if (parsed.action == cli::Arguments::Action::Run && parsed.listing)
            FUZZ_CHECK(!parsed.source.empty() && !parsed.destination.empty() && !parsed.name.empty());
        if (parsed.action == cli::Arguments::Action::Run && !parsed.listing)
            FUZZ_CHECK(parsed.shelf && !parsed.destination.empty());
        // A run that would list a real folder (an absolute path given) is
        // not started here.
        return 0;
    }
    // The message may hold the argument's bytes as they are; the line on
    // stderr shows them escaped, and stays one line.
    FUZZ_CHECK(!error.empty());

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), &std::fclose);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> err(std::tmpfile(), &std::fclose);
    FUZZ_CHECK(out && err);
    FUZZ_CHECK(cli::run(args, currentFolder, out.get(), err.get(), false) == 2);
    FUZZ_CHECK(contentsOf(out.get()).empty());
    const std::string said = contentsOf(err.get());
    FUZZ_CHECK(said.starts_with("ordivex-cli: ") && said.ends_with("\n"));
    FUZZ_CHECK(said.find('\n') == said.size() - 1);
    return 0;
}
