#pragma once
// What a command-line program is started with, as the program's own text
// (UTF-8; on Windows read in UTF-16 and converted, never through a code page).

#include <string>
#include <vector>

namespace platform {

// The arguments after the program's name.
std::vector<std::string> commandLineArguments(int argc, char** argv);
std::string currentFolder();

} // namespace platform
