#pragma once
// The command line of ordivex-cli:
//   ordivex-cli [--no-files] [--depth N] [--details] [--search] [--archives]
//               [--jobs N|auto] [--quiet] [--exclude PATTERN]... [--exclude-system]
//               [--export csv|json]... [--shelf] SOURCE DESTINATION NAME
//   ordivex-cli [--quiet] --shelf DESTINATION

#include "engine/exclusion.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cli {

struct Arguments {
    enum class Action { Run, Help, Version };
    Action action = Action::Run;
    bool listFiles = true;
    bool quiet = false;
    bool details = false; // sizes and dates after the names
    bool search = false;  // the search page beside the top page
    bool shelf = false;   // the shelf of DESTINATION rebuilt afterwards
    bool listing = true;  // false: the shelf alone
    exclusion::Rules exclusions; // what the listing leaves out
    bool exportCsv = false;   // listagem.csv in the top page folder
    bool exportJson = false;  // listagem.jsonl in the top page folder
    bool archives = false; // archives listed as folders
    std::int32_t depth = 0;
    int jobs = 0; // 0: auto, chosen for the source's device when the run starts
    std::string source;
    std::string destination;
    std::string name;
};

// Parses and checks the arguments (argv without the program name). On bad input
// returns false and sets `error` to a one-line message. Paths come back in the
// form the wizard's folder picker gives them too (platform::absoluteFolderPath).
bool parseArguments(const std::vector<std::string>& args, const std::string& currentFolder,
                    Arguments& parsed, std::string& error);

std::string usageText();

} // namespace cli
