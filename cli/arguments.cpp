/*
 * Turns the words of the command line into an Arguments value, or into a message saying why it
 * cannot. parseArguments goes over the words once, storing options as they come and gathering the
 * rest as operands; the operands are judged only afterwards, because how many are expected depends
 * on --shelf. Option values are checked by their text alone, the folders by opening them. The
 * limits the parsers test also build the range strings, which both the messages and usageText
 * show. The first fault found ends the work, so one message is set at most.
 */
#include "cli/arguments.h"

#include "cli/messages.h"

#include "engine/auto_jobs.h"
#include "engine/page_tree.h"
#include "platform/folder.h"
#include "platform/path.h"

#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <vector>

namespace cli {
namespace {

using page_tree::kMaxDepth;
using page_tree::kMaxJobs;
// parseDepth compares a single character with '0' + kMaxDepth. With a limit of 10 that bound would
// be ':', which is no digit, and "10" itself would be refused for its length.
static_assert(kMaxDepth >= 0 && kMaxDepth <= 9, "a depth is one digit");
// parseJobs turns away anything longer than two characters, so a limit of 100 could never be
// typed.
static_assert(kMaxJobs >= 1 && kMaxJobs <= 99, "a number of jobs is one or two digits");

const std::string kDepthRange = "0 to " + std::to_string(kMaxDepth);
const std::string kJobsRange = "1 to " + std::to_string(kMaxJobs);
// What each operand is for, as the messages about it begin.
const std::string kListSource = "list ";
const std::string kWriteInto = "write into ";
const std::string kNameListing = "name the listing ";

// Leaves `depth` as it was on failure. Signs, spaces and leading zeros are refused by the length
// test: "+1" and "02" are both two characters.
bool parseDepth(std::string_view text, std::int32_t& depth)
{
    // The size test must come first, since an empty text has no text[0] to look at.
    if (text.size() != 1 || text[0] < '0' || text[0] > '0' + kMaxDepth)
        return false;
    depth = text[0] - '0';
    return true;
}

// A whole number in kJobsRange, digits only, or "auto" (0).
bool parseJobs(std::string_view text, int& jobs)
{
    if (text == "auto") {
        jobs = 0;
        return true;
    }
    // Two characters at most keep `value` within 99, so the sum below cannot overflow. "07" passes
    // as 7, while "007" does not.
    if (text.empty() || text.size() > 2)
        return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        // For "12" the value goes 0, 1, 12.
        value = value * 10 + (c - '0');
    }
    // Typed zeros, "0" or "00", are refused here, so a 0 stored in `jobs` stands for auto and
    // nothing else.
    if (value < 1 || value > kMaxJobs)
        return false;
    jobs = value;
    return true;
}

// The value of an option that takes one, as "--name VALUE" or "--name=VALUE";
// false with `error` set when it is missing.
bool optionValue(const std::vector<std::string>& args, std::size_t& i, std::string_view name,
                 std::string_view wanted, std::string& value, std::string& error)
{
    // Callers first match the word with isOption, so a word longer than `name` is known to have
    // its '=' right after the name.
    const std::string& arg = args[i];
    if (arg.size() > name.size()) {
        // For "--exclude=*.o" the name takes 9 characters and the value starts at 10. "--exclude="
        // alone gives an empty value and not an error; the caller decides whether that will do.
        value = arg.substr(name.size() + 1);
        return true;
    }
    if (i + 1 == args.size()) {
        error = cannot("use option " + quoted(name), "it needs " + std::string(wanted));
        return false;
    }
    // Moving the caller's index on keeps its loop from reading the value again as an option or
    // operand. The word is taken even when it starts with '-'.
    value = args[++i];
    return true;
}

bool isOption(std::string_view arg, std::string_view name)
{
    // Asking for the '=' keeps "--exclude" from matching "--exclude-system", which starts with the
    // same letters. The size test guards the index after it.
    return arg == name || (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '=');
}

// Why `path` cannot be listed from or written to, or nothing: a folder that is
// there but out of reach says why, rather than passing for a missing one. One
// query answers both, so a failing disc cannot pass for a missing folder.
std::string folderProblem(const std::string& path)
{
    const platform::Folder folder = platform::Folder::open(path);
    if (folder.isOpen())
        return {};
    const std::error_code why = folder.error();
    // Comparing with std::errc matches by portable meaning, not by the system's own error number.
    // A file standing where a folder is wanted gets the same wording as a missing path.
    if (why == std::errc::no_such_file_or_directory || why == std::errc::not_a_directory)
        return "not an existing folder";
    return why.message();
}

#ifdef _WIN32
// Besides the separators, what Windows refuses in a name: a ":" would even
// make a stream of another file instead of the page folder.
constexpr std::string_view kForbiddenInName = "\\/:*?\"<>|";
constexpr std::string_view kNameRule = "nor hold any of \\ / : * ? \" < > |";
#else
constexpr std::string_view kForbiddenInName = "/";
constexpr std::string_view kNameRule = "nor hold a '/'";
#endif

// "." and ".." would stand for the destination itself or its parent instead of a new folder in it,
// and a separator would put the page folder somewhere else.
bool nameIsUsable(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(kForbiddenInName) == std::string::npos;
}

// The system names, wrapped to the help's column.
std::string systemNamesText()
{
    constexpr std::size_t kIndent = 16;
    constexpr std::size_t kWidth = 79;
    std::string text;
    // These words must stay the same as those usageText prints just before the names, or the first
    // line wraps at the wrong place. They take 42 characters, so the names start at column 58 with
    // 21 left.
    std::size_t column = kIndent + std::string_view("systems and file servers leave on drives: ").size();
    const auto& names = exclusion::systemNames();
    for (std::size_t k = 0; k < names.size(); ++k) {
        // The comma is part of the item, so it is counted in the width and cannot be pushed alone
        // onto the next line.
        const std::string item = std::string(names[k]) + (k + 1 < names.size() ? "," : "");
        if (k > 0) {
            // The 1 is the space before the item. At column 70 an item of 8 characters ends at 79
            // and stays; one of 9 goes to a new line. A name is not split, however long.
            if (column + 1 + item.size() > kWidth) {
                text += "\n" + std::string(kIndent, ' ');
                column = kIndent;
            } else {
                text += ' ';
                ++column;
            }
        }
        text += item;
        column += item.size();
    }
    return text;
}

} // namespace

// Limits, separator, automatic number of jobs and system names come from the values the program
// works with. The rest, such as the defaults and the exit statuses, is plain text to be changed by
// hand along with the code.
std::string usageText()
{
    // Paths as this system writes them.
    const std::string pageFolder = std::string("DESTINATION") + platform::kPathSeparator + "NAME";
    const std::string topPage = pageFolder + platform::kPathSeparator + "Lista.html";
    const std::string shelfPage = std::string("DESTINATION") + platform::kPathSeparator + "Estante.html";
    return "Usage: ordivex-cli [OPTION]... SOURCE DESTINATION NAME\n"
           "  or:  ordivex-cli [--quiet] --shelf DESTINATION\n"
           "Catalogue the folder SOURCE as a tree of HTML pages in " + pageFolder + ".\n"
           "\n"
           "  --depth N     give sub-folders pages of their own down to N levels (" + kDepthRange + ",\n"
           "                default 0)\n"
           "  --no-files    list folders only\n"
           "  --details     show each file's size and each entry's date and time\n"
           "  --search      add a search page, busca.html, beside the top page, linked\n"
           "                from it: finds entries by part of their name, offline\n"
           "  --archives    list each archive (ZIP, TAR, 7z, ISO, ...) as a folder, with\n"
           "                its entries, read from its headers; nested archives are\n"
           "                listed as files\n"
           "  --shelf       rebuild the shelf of DESTINATION, " + shelfPage + ",\n"
           "                from the listings in it (after the listing, if one is\n"
           "                given): one search across every listing made with --search,\n"
           "                naming the volume each was made from\n"
           "  -j, --jobs N  read folders and write pages with N threads (" + kJobsRange + ",\n"
           "                or auto, the default: one on an optical disc, else " +
           std::to_string(auto_jobs::kAutoJobs) + ")\n"
           "  --exclude PATTERN\n"
           "                leave out the entries whose name matches the shell\n"
           "                pattern (* ? [...] [!...], \\ escapes; a leading * also\n"
           "                matches a leading dot), or, when PATTERN holds a /, whose\n"
           "                path from the top of SOURCE matches it (* does not cross\n"
           "                a /; a trailing / matches folders only); case-sensitive;\n"
           "                a left-out folder is not read; may be repeated\n"
           "  --exclude-system\n"
           "                leave out, at any depth and whatever their case, what\n"
           "                systems and file servers leave on drives: " + systemNamesText() +
           "\n"
           "  --export FORMAT\n"
           "                also write every entry listed, with its path from the top\n"
           "                of SOURCE, its kind and, with --details, its size and\n"
           "                time in UTC, to listagem.csv (FORMAT csv) or listagem.jsonl\n"
           "                (FORMAT json) beside the top page; may be given for both;\n"
           "                a path that is not UTF-8 also comes in base64\n"
           "  -q, --quiet   show no progress line\n"
           "  -h, --help    show this help and exit\n"
           "  --version     show the version and exit\n"
           "\n"
           "On success the path of the top page, " + topPage + ", is printed,\n"
           "then, with --shelf, that of the shelf.\n"
           "Exit status: 0 on success; 1 when a page cannot be written; 2 on bad arguments,\n"
           "or when " + pageFolder + " is SOURCE, lies inside it or holds it (nothing is\n"
           "written then); 3 when the listing is complete but some folders could not be\n"
           "read (each is named on stderr and listed as empty), some entries could not be\n"
           "queried (each is named on stderr) or some archives could not be read (each is\n"
           "named on stderr and listed as a file). A sub-folder whose name the destination\n"
           "cannot hold, or would fold onto a sibling's, gets a page folder of another\n"
           "name, named on stderr (the exit status stays 0). After a failure with more\n"
           "than one job, which pages besides those of the failing folder and its\n"
           "ancestors were written may differ from run to run. With --shelf, 3 also when\n"
           "a listing's search data fails its checks (each is named on stderr and left\n"
           "out of the shelf's search).\n";
}

// Expects `parsed` with its default values: options only move fields away from them, and nothing
// here puts them back. After a failure it may be partly filled. After Help or Version the operands
// are unchecked, so the caller must look at `action` before using the other fields.
bool parseArguments(const std::vector<std::string>& args, const std::string& currentFolder,
                    Arguments& parsed, std::string& error)
{
    std::vector<std::string> positional;
    bool optionsEnded = false;
    // Whether an option that only a listing takes was given.
    bool listingOptions = false;
    // Counts by index because an option with a separate value also consumes the next word by
    // advancing `i`.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty word count as operands, as does whatever follows "--", which is
        // how a folder called "-x" can be named. The size test also guards arg[0].
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            positional.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            // Ends the parse at once: "--help --bogus" shows the help, but "--bogus --help" has
            // already failed on its first word.
            parsed.action = Arguments::Action::Help;
            return true;
        } else if (arg == "--version") {
            parsed.action = Arguments::Action::Version;
            return true;
        } else if (arg == "--no-files") {
            parsed.listFiles = false;
            listingOptions = true;
        } else if (arg == "--details") {
            parsed.details = true;
            listingOptions = true;
        } else if (arg == "--search") {
            parsed.search = true;
            listingOptions = true;
        } else if (arg == "--archives") {
            parsed.archives = true;
            listingOptions = true;
        } else if (arg == "--shelf") {
            // Does not set listingOptions, and neither does --quiet: these two are what the shelf
            // alone accepts.
            parsed.shelf = true;
        } else if (arg == "--quiet" || arg == "-q") {
            parsed.quiet = true;
        } else if (arg == "--depth" || arg.starts_with("--depth=")) {
            std::string value;
            if (arg == "--depth") {
                if (i + 1 == args.size()) {
                    error = cannot("use option " + quoted(arg), "it needs a value from " + kDepthRange);
                    return false;
                }
                // The next word is the value whatever it looks like, so "--depth --quiet" is
                // reported as a bad depth, "--quiet".
                value = args[++i];
            } else {
                value = arg.substr(std::string_view("--depth=").size());
            }
            listingOptions = true;
            // When the option is repeated, the last value stands.
            if (!parseDepth(value, parsed.depth)) {
                error = cannot("use " + quoted(value) + " as the depth",
                               "give a whole number from " + kDepthRange);
                return false;
            }
        } else if (arg == "--jobs" || arg == "-j" || arg.starts_with("--jobs=") ||
                   (arg.starts_with("-j") && arg.size() > 2)) {
            std::string value;
            if (arg == "--jobs" || arg == "-j") {
                if (i + 1 == args.size()) {
                    error = cannot("use option " + quoted(arg),
                                   "it needs a value from " + kJobsRange + ", or auto");
                    return false;
                }
                value = args[++i];
            } else {
                // Cuts 7 characters from "--jobs=4" and 2 from "-j4". "-j=4" therefore leaves
                // "=4", which parseJobs refuses.
                value = arg.substr(arg.starts_with("--jobs=") ? std::string_view("--jobs=").size() : 2);
            }
            listingOptions = true;
            if (!parseJobs(value, parsed.jobs)) {
                error = cannot("use " + quoted(value) + " as the number of jobs",
                               "give a whole number from " + kJobsRange + ", or auto");
                return false;
            }
        } else if (arg == "--exclude-system") {
            parsed.exclusions.addSystemNames();
            listingOptions = true;
        } else if (isOption(arg, "--exclude")) {
            listingOptions = true;
            std::string pattern;
            if (!optionValue(args, i, "--exclude", "a pattern", pattern, error))
                return false;
            std::string why;
            // Patterns are checked as they are read, so the message names the first bad one, with
            // the reason addPattern gives in `why`.
            if (!parsed.exclusions.addPattern(pattern, why)) {
                error = cannot("use " + quoted(pattern) + " as a pattern to leave out", why);
                return false;
            }
        } else if (isOption(arg, "--export")) {
            listingOptions = true;
            std::string format;
            if (!optionValue(args, i, "--export", "csv or json", format, error))
                return false;
            if (format == "csv") {
                // Each format has a flag of its own, so both can be asked for in one run and
                // asking twice changes nothing.
                parsed.exportCsv = true;
            } else if (format == "json") {
                parsed.exportJson = true;
            } else {
                error = cannot("use " + quoted(format) + " as an export format", "give csv or json");
                return false;
            }
        } else {
            // Options without a value land here when given one, as in "--quiet=1", and so do
            // joined short options such as "-qh".
            error = cannot("use option " + quoted(arg), "no such option (see --help)");
            return false;
        }
    }

    // With --shelf, one operand is the destination of a shelf alone; three are a listing followed
    // by the shelf. Other counts fall through to the count check below.
    if (parsed.shelf && positional.size() == 1) {
        // What matters is that the option was typed, not its value: "--depth 0" is refused here
        // although 0 is the default.
        if (listingOptions) {
            error = cannot("rebuild the shelf alone", "it takes no listing option but --quiet (see --help)");
            return false;
        }
        if (positional[0].empty()) {
            error = cannot(kWriteInto + quoted(""), "an empty path names no folder");
            return false;
        }
        // Tells the caller that only the destination was given; source and name stay empty.
        parsed.listing = false;
        parsed.destination = platform::absoluteFolderPath(positional[0], currentFolder);
        if (const std::string problem = folderProblem(parsed.destination); !problem.empty()) {
            // Messages quote the path as typed, not the absolute form that was opened.
            error = cannot(kWriteInto + quoted(positional[0]), problem);
            return false;
        }
        return true;
    }
    if (positional.size() != 3) {
        error = cannot("list", "expected SOURCE DESTINATION NAME, got " + std::to_string(positional.size()) +
                                   " argument" + (positional.size() == 1 ? "" : "s") + " (see --help)");
        return false;
    }
    // An empty path would stand for the working folder, which was not asked for.
    if (positional[0].empty() || positional[1].empty()) {
        // When both are empty, the source is the one named.
        error = cannot(positional[0].empty() ? kListSource + quoted("") : kWriteInto + quoted(""),
                       "an empty path names no folder");
        return false;
    }
    parsed.source = platform::absoluteFolderPath(positional[0], currentFolder);
    parsed.destination = platform::absoluteFolderPath(positional[1], currentFolder);
    parsed.name = positional[2];

    // The tuples hold pointers, so no string is copied, and the source is checked first. Each
    // carries the start of its message, the path as typed for quoting and the absolute path for
    // opening.
    for (const auto& [doing, typed, path] : {std::tuple{&kListSource, &positional[0], &parsed.source},
                                             std::tuple{&kWriteInto, &positional[1], &parsed.destination}}) {
        if (const std::string problem = folderProblem(*path); !problem.empty()) {
            error = cannot(*doing + quoted(*typed), problem);
            return false;
        }
    }
    if (!nameIsUsable(parsed.name)) {
        error = cannot(kNameListing + quoted(parsed.name),
                       "a name must not be empty, '.' or '..', " + std::string(kNameRule));
        return false;
    }
    if (parsed.shelf && parsed.name == page_tree::kShelfDataFolder) {
        error = cannot(kNameListing + quoted(parsed.name), "with --shelf, the shelf keeps its data there");
        return false;
    }
    // The limit belongs to the file system of the destination, so it can be asked for only once
    // the loop above has found that the folder opens.
    const std::size_t nameLimit = platform::Folder::open(parsed.destination).nameLimit();
    // Both numbers are in the platform's own unit, which the message names. A name exactly at the
    // limit is accepted: with a limit of 255, 255 passes and 256 does not.
    if (const std::size_t length = platform::nameLength(parsed.name); length > nameLimit) {
        error = cannot(kNameListing + quoted(parsed.name),
                       std::to_string(length) + " " + std::string(platform::kNameLengthUnit) +
                           ", more than the " + std::to_string(nameLimit) + " the destination allows");
        return false;
    }
    return true;
}

} // namespace cli
