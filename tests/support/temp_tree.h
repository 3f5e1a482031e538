#pragma once
// Scratch folders for tests: made fresh under the system's temporary folder,
// removed with everything in them when the test ends.

#include <filesystem>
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
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

private:
    std::string path_;
};

void makeFolders(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

// Every entry below `root`, by relative path: "d" for a folder, "l:<target>"
// for a link, "f:<bytes>" for a file. Comparing two snapshots tells whether
// anything below root was written, made or removed.
std::map<std::string, std::string> snapshot(const std::string& root);

} // namespace test_support
