/*
 * Makes, fills, reads back and removes the scratch folders that tests work in. A TempTree owns one
 * fresh folder for its lifetime, and the free functions take path text, usually built with its "/"
 * operator, and turn it into std::filesystem paths through fsPath or openablePath. Snapshots and
 * file times are keyed by generic relative paths, so the same expectations hold on every system.
 * For comparisons over time, a test ages or records the tree first, runs the program, then reads
 * the tree again.
 */
#include "temp_tree.h"

#include "platform/path.h"
#include "tree_digest.h"

#ifdef _WIN32
#include "platform/windows/wide_text.h"
#endif

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

#ifndef _WIN32
#include <cstdlib>
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace test_support {

fs::path fsPath(const std::string& path)
{
#ifdef _WIN32
    return fs::path(std::u8string(path.begin(), path.end()));
#else
    return fs::path(path);
#endif
}

std::string genericText(const fs::path& path)
{
#ifdef _WIN32
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
#else
    return path.generic_string();
#endif
}

namespace {

// The way back from fsPath. It keeps the system's separator, unlike genericText, so the result can
// be handed to readFile or stored as a tree's path.
std::string nativeText(const fs::path& path)
{
#ifdef _WIN32
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
#else
    return path.string();
#endif
}

} // namespace

TempTree::TempTree()
{
#ifdef _WIN32
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
        const fs::path candidate =
            fs::temp_directory_path() / ("ordivex-test-" + std::to_string(random() % 1000000000));
        // create_directory returns false when the folder already exists, so a name in use leads to
        // another attempt and two trees never share a folder.
        if (fs::create_directory(candidate))
            path_ = nativeText(candidate);
    }
    if (path_.empty())
        throw std::runtime_error("cannot make a temporary folder");
#else
    std::string pattern = (fs::temp_directory_path() / "ordivex-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's in place, so it needs a writable buffer that
    // ends in a null.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    path_ = buffer.data();
#endif
}

TempTree::~TempTree()
{
#ifdef _WIN32
    // Over the long path form: std::filesystem stops at 260 characters there.
    removeTree(path_);
#else
    // Errors are dropped throughout, because a destructor that throws while a failed test unwinds
    // would end the whole run.
    std::error_code ignored;
    const fs::path root = fsPath(path_);
    // Tests take rights away to provoke failures; give them back to clean up.
    for (auto it = fs::recursive_directory_iterator(root, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // Rights are added when a folder is reached, before the iterator's next step tries to open
        // it. Links are left out because changing permissions through one would change its target,
        // which may lie outside the tree.
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(root, ignored);
    if (fs::exists(root, ignored))
        removeTree(path_); // a tree deeper than the system's path length
#endif
}

std::string TempTree::operator/(const std::string& relative) const
{
    std::string joined = platform::joinPath(path_, relative);
    // Starts after the tree's own path, so only the joined part has its separators changed.
    for (std::size_t k = path_.size(); k < joined.size(); ++k)
        if (joined[k] == '/')
            joined[k] = platform::kPathSeparator;
    return joined;
}

void makeFolders(const std::string& path)
{
    fs::create_directories(fsPath(path));
}

namespace {

// For opening a file: on Windows the long form, so paths past 260 characters open too.
fs::path openablePath(const std::string& path)
{
#ifdef _WIN32
    return fs::path(platform::windows::filePath(path));
#else
    return fs::path(path);
#endif
}

} // namespace

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(openablePath(path), std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot write " + path);
    out << bytes;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(openablePath(path), std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::map<std::string, std::string> snapshot(const std::string& root)
{
    std::map<std::string, std::string> entries;
    const fs::path top = fsPath(root);
    // No error code is passed, so a folder that cannot be read throws instead of giving a snapshot
    // with entries missing.
    for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string relative = genericText(fs::relative(it->path(), top));
        // Links are tested first because is_directory follows them: a link to a folder would
        // otherwise be recorded as a folder.
        if (it->is_symlink()) {
            entries[relative] = "l:" + genericText(fs::read_symlink(it->path()));
            it.disable_recursion_pending();
        } else if (it->is_directory()) {
            entries[relative].assign(1, 'd'); // not = "d": GCC 12 -O3 warns falsely (-Wrestrict)
        } else {
            entries[relative] = "f:" + readFile(nativeText(it->path()));
        }
    }
    return entries;
}

std::map<std::string, std::string> snapshotOfRun(const std::string& root)
{
    std::map<std::string, std::string> entries = snapshot(root);
    // The leading newline ties each fact to the start of a line, so the same words in the middle
    // of one are left alone.
    static const char* const kRunFacts[] = {"\ndata ", "\nlivre ", "\n<span class=\"campo\">Gerada em:",
                                            "\n<span class=\"campo\">Livre:"};
    for (auto& [path, entry] : entries) {
        if (!path.ends_with("busca.html") && !path.ends_with("registro.txt"))
            continue;
        for (const char* fact : kRunFacts) {
            const std::size_t at = entry.find(fact);
            // Takes out the fact's line with its closing newline and keeps the newline before it.
            // In "a\ndata 1\nb", at is 1 and the next newline is at 8, so 7 characters go from
            // position 2 and "a\nb" is left. With no closing newline the count becomes huge and
            // erase stops at the end of the text.
            if (at != std::string::npos)
                entry.erase(at + 1, entry.find('\n', at + 1) - at);
        }
    }
    return entries;
}

std::map<std::string, std::pair<std::uint64_t, fs::file_time_type>> fileTimes(const std::string& root)
{
    std::map<std::string, std::pair<std::uint64_t, fs::file_time_type>> times;
    for (const auto& entry : fs::recursive_directory_iterator(fsPath(root))) {
        if (!entry.is_regular_file())
            continue;
        // Stays 0 on Windows, where only the modification time can show a rewrite.
        std::uint64_t inode = 0;
#ifndef _WIN32
        struct stat info {};
        if (::stat(entry.path().c_str(), &info) != 0)
            throw std::runtime_error("cannot stat " + entry.path().string());
        inode = info.st_ino;
#endif
        times[genericText(fs::relative(entry.path(), fsPath(root)))] = {inode, entry.last_write_time()};
    }
    return times;
}

void ageTree(const std::string& root)
{
    // Twenty years of 365 days, far enough back that a file written during the test cannot have
    // the same time.
    const fs::file_time_type old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 20);
    for (const auto& entry : fs::recursive_directory_iterator(fsPath(root)))
        if (entry.is_regular_file())
            fs::last_write_time(entry.path(), old);
}

} // namespace test_support
