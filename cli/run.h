#pragma once
// ordivex-cli as a function: arguments in, exit status out.

#include <cstdio>
#include <string>
#include <vector>

namespace cli {

// stdout receives the top page's path (or the help or version text), stderr
// the messages; `progressToTerminal` says whether stderr shows a live line.
int run(const std::vector<std::string>& args, const std::string& currentFolder, std::FILE* out,
        std::FILE* err, bool progressToTerminal);

} // namespace cli
