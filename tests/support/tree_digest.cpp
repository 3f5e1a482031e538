/*
 * Walks, builds and removes folder trees on POSIX, passing each system call a folder descriptor
 * and a single name, so the full path's length never matters. Both recursive walks open a folder's
 * children relative to its descriptor, collect the names first and then handle them one by one.
 * The digest goes into one map shared by the whole recursion, while removal works from the deepest
 * entries up. Descriptors for the walk are opened with O_PATH, which needs no read rights on the
 * folder itself.
 */
#include "tree_digest.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace test_support {
namespace {

std::string contentHash(int folder, const char* name)
{
    // The entry was a regular file when examined. Should it have changed since, O_NOFOLLOW refuses
    // a link and O_NONBLOCK keeps a pipe from holding up the test.
    const int fd = ::openat(folder, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return "unreadable";
    std::string bytes;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return std::to_string(std::hash<std::string>{}(bytes));
}

void digestFolder(int folder, const std::string& prefix, std::map<std::string, std::string>& out)
{
    // An O_PATH descriptor cannot be read from, so "." is opened again for listing. The stream
    // made from it takes it over, and closedir closes both.
    const int readable = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (readable < 0)
        return; // a folder without read rights: its own entry says so
    DIR* stream = ::fdopendir(readable);
    // Collecting the names first lets the stream close before the recursion, so a deep tree does
    // not hold a listing open at each level.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(stream)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(stream);
    for (const std::string& name : names) {
        struct stat info {};
        if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        std::string line = std::to_string(info.st_mode) + " " + std::to_string(info.st_size) + " " +
                           std::to_string(info.st_mtim.tv_sec) + "." +
                           std::to_string(info.st_mtim.tv_nsec);
        const std::string relative = prefix + name;
        if (S_ISLNK(info.st_mode)) {
            char target[4096];
            // readlinkat adds no closing null, so the returned count sets the length; a failure
            // gives an empty target.
            const ssize_t n = ::readlinkat(folder, name.c_str(), target, sizeof target);
            line += " -> " + std::string(target, n > 0 ? static_cast<std::size_t>(n) : 0);
        } else if (S_ISREG(info.st_mode)) {
            line += " #" + contentHash(folder, name.c_str());
        }
        // Recorded before going down, so a folder that cannot be opened still has its entry.
        out[relative] = line;
        if (S_ISDIR(info.st_mode)) {
            const int child = ::openat(folder, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0) {
                digestFolder(child, relative + "/", out);
                ::close(child);
            }
        }
    }
}

void removeBelow(int folder)
{
    const int readable = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (readable < 0)
        return;
    DIR* stream = ::fdopendir(readable);
    // The names are complete before anything is removed, since deleting entries while readdir is
    // still running may disturb what it returns.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(stream)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(stream);
    for (const std::string& name : names) {
        struct stat info {};
        // A folder gets full owner rights before it is opened, as listing it and deleting from it
        // both need them. A link to a folder is not S_ISDIR here, so only the link itself is
        // unlinked.
        if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode)) {
            ::fchmodat(folder, name.c_str(), 0700, 0);
            const int child = ::openat(folder, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0) {
                // Must empty the child first: AT_REMOVEDIR fails on a folder that still has
                // entries.
                removeBelow(child);
                ::close(child);
            }
            ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
        } else {
            ::unlinkat(folder, name.c_str(), 0);
        }
    }
}

} // namespace

void removeTree(const std::string& root)
{
    ::chmod(root.c_str(), 0700);
    // O_NOFOLLOW keeps a root that is itself a link from having its target emptied.
    const int folder = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0) {
        removeBelow(folder);
        ::close(folder);
    }
    ::rmdir(root.c_str());
}

std::map<std::string, std::string> treeDigest(const std::string& root)
{
    std::map<std::string, std::string> out;
    const int folder = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        throw std::runtime_error("cannot open " + root);
    digestFolder(folder, "", out);
    ::close(folder);
    return out;
}

void makeDeepFolders(const std::string& root, const std::string& relative, const std::string& file,
                     const std::string& bytes)
{
    int at = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::size_t start = 0;
    // For "a/b", the first pass takes "a" and moves start to 2; the second takes "b" and moves it
    // to 4, past the size of 3, which ends the loop.
    while (at >= 0 && start < relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string::npos)
            end = relative.size();
        const std::string name = relative.substr(start, end - start);
        start = end + 1;
        ::mkdirat(at, name.c_str(), 0777);
        // Also stands in for a check on mkdirat: a folder that already exists opens normally,
        // while one that could not be made leaves a negative descriptor, which ends the loop and
        // throws below.
        const int next = ::openat(at, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ::close(at);
        at = next;
    }
    if (at < 0)
        throw std::runtime_error("cannot make " + relative);
    if (!file.empty()) {
        const int fd = ::openat(at, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        // A write that takes fewer bytes than asked counts as a failure too, so a test never goes
        // on with a shortened file.
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("cannot write " + file);
        ::close(fd);
    }
    ::close(at);
}

} // namespace test_support
