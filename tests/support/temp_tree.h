#pragma once
// Scratch folders for tests: made fresh under the system's temporary folder,
// removed with everything in them when the test ends. Paths are the program's
// own text (UTF-8), joined with the system's separator.

#include <filesystem>
#include <cstdint>
#include <map>
#include <string>

namespace test_support {

class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& path() const { return path_; }
    // The tree's path joined with `relative`, whose "/" become the system's
    // separator, as the engine would join them.
    std::string operator/(const std::string& relative) const;

private:
    std::string path_;
};

// Between the program's path text and std::filesystem, which on Windows would
// otherwise go through the ANSI code page.
std::filesystem::path fsPath(const std::string& path);
// A relative path as text with "/" between its steps on every system.
std::string genericText(const std::filesystem::path& path);

void makeFolders(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

// Every entry below `root`, by relative path: "d" for a folder, "l:<target>"
// for a link, "f:<bytes>" for a file. Comparing two snapshots tells whether
// anything below root was written, made or removed.
std::map<std::string, std::string> snapshot(const std::string& root);

// The same with what differs from one run to the next on the same tree taken
// out: the date of the run and the volume's free space, in a listing's record
// and on its search page.
std::map<std::string, std::string> snapshotOfRun(const std::string& root);

// Every file below `root` by relative path, with its modification time (and
// on POSIX its inode): what a later run has written over shows as a change.
std::map<std::string, std::pair<std::uint64_t, std::filesystem::file_time_type>> fileTimes(const std::string& root);
// Sets every file's time twenty years back, so a rewrite shows.
void ageTree(const std::string& root);

} // namespace test_support
