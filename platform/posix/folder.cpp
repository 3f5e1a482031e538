/*
 * Keeps a folder open as a descriptor and looks up, makes and removes its children relative to
 * that descriptor, so the work stays in the same folder even if its path is renamed meanwhile. A
 * Folder owns its descriptor: a move passes it on and the destructor closes it. The opening
 * methods report failure as a closed Folder carrying the error, and a child asked of a closed
 * Folder gets that error in turn.
 */
#include "platform/folder.h"

#include "platform/posix/retry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform {
namespace {

// Enough to stand on, to open and make things in and to tell the folder's
// identity; it needs no read permission, so a folder that cannot be read is
// still known for what it is, and reading it (FolderEntries) fails on its own.
constexpr int kStandFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

std::error_code lastError()
{
    return {errno, std::generic_category()};
}

FolderId idOf(const struct stat& info)
{
    // Inode numbers are unique only within one device, so the identity needs both.
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

int descriptorOf(std::intptr_t handle)
{
    return static_cast<int>(handle);
}

// A path too long for the system to take whole, opened one name at a time.
int openByComponents(const std::string& path)
{
    // A relative path starts from the current folder. front() needs a non-empty path, which open()
    // has checked.
    int at = retryInterrupted([&] { return ::open(path.front() == '/' ? "/" : ".", kStandFlags); });
    std::size_t start = 0;
    while (at >= 0) {
        // Runs of slashes count as one and a trailing slash adds nothing: "a//b/" opens "a", then
        // "b", and stops.
        while (start < path.size() && path[start] == '/')
            ++start;
        if (start == path.size())
            break;
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string name = path.substr(start, end - start);
        start = end;
        const int next = retryInterrupted([&] { return ::openat(at, name.c_str(), kStandFlags); });
        // close() may overwrite errno, which open() still needs to report why this name failed.
        const int saved = errno;
        ::close(at);
        errno = saved;
        at = next;
    }
    return at;
}

} // namespace

Folder::~Folder()
{
    if (isOpen())
        ::close(descriptorOf(handle_));
}

Folder::Folder(Folder&& other) noexcept : handle_(other.handle_), error_(other.error_)
{
    // The source must give up the descriptor, or both destructors would close it.
    other.handle_ = kClosed;
}

Folder& Folder::operator=(Folder&& other) noexcept
{
    // Without this test, a self-move would close the descriptor and lose it.
    if (this != &other) {
        if (isOpen())
            ::close(descriptorOf(handle_));
        handle_ = other.handle_;
        error_ = other.error_;
        other.handle_ = kClosed;
    }
    return *this;
}

Folder Folder::open(const std::string& path)
{
    if (path.empty())
        return Folder(kClosed, std::make_error_code(std::errc::no_such_file_or_directory));
    int fd = retryInterrupted([&] { return ::open(path.c_str(), kStandFlags); });
    // Only a path that is too long is walked by name; a single name over the limit fails there
    // with the same error.
    if (fd < 0 && errno == ENAMETOOLONG)
        fd = openByComponents(path);
    if (fd < 0)
        return Folder(kClosed, lastError());
    return Folder(fd, {});
}

// A link to a folder is followed here, unlike in makeChild and openOwnChild.
Folder Folder::openChild(std::string_view name) const
{
    if (!isOpen())
        return Folder(kClosed, error_ ? error_ : std::make_error_code(std::errc::bad_file_descriptor));
    // openat needs a terminating zero, which a string_view does not promise.
    const std::string bare(name);
    const int fd = retryInterrupted([&] { return ::openat(descriptorOf(handle_), bare.c_str(), kStandFlags); });
    if (fd < 0)
        return Folder(kClosed, lastError());
    return Folder(fd, {});
}

// Opens the child, or makes it when it is missing. `made` becomes true only if this call created
// the folder, and it stays true even if opening the new folder then fails.
Folder Folder::makeChild(std::string_view name, bool* made) const
{
    if (made != nullptr)
        *made = false;
    if (!isOpen())
        return Folder(kClosed, error_ ? error_ : std::make_error_code(std::errc::bad_file_descriptor));
    const std::string bare(name);
    const int at = descriptorOf(handle_);
    // Opened first: refreshing a listing finds its folders there, and an
    // open costs less than a make that fails.
    int fd = retryInterrupted([&] { return ::openat(at, bare.c_str(), kStandFlags | O_NOFOLLOW); });
    if (fd < 0 && errno == ENOENT) {
        const bool madeNow = retryInterrupted([&] { return ::mkdirat(at, bare.c_str(), 0777); }) == 0;
        // EEXIST means something took the name after the first open; the second open then decides
        // whether it is a folder that can be used.
        if (!madeNow && errno != EEXIST)
            return Folder(kClosed, lastError());
        if (made != nullptr)
            *made = madeNow;
        fd = retryInterrupted([&] { return ::openat(at, bare.c_str(), kStandFlags | O_NOFOLLOW); });
    }
    if (fd < 0) {
        // A link in the way reads as what it is to the listing: not a folder.
        if (errno == ELOOP)
            errno = ENOTDIR;
        return Folder(kClosed, lastError());
    }
    return Folder(fd, {});
}

// A link under this name is refused rather than followed.
Folder Folder::openOwnChild(std::string_view name) const
{
    if (!isOpen())
        return Folder(kClosed, error_ ? error_ : std::make_error_code(std::errc::bad_file_descriptor));
    const std::string bare(name);
    const int fd = ::openat(descriptorOf(handle_), bare.c_str(), kStandFlags | O_NOFOLLOW);
    if (fd < 0)
        return Folder(kClosed, lastError());
    return Folder(fd, {});
}

bool Folder::removeChild(std::string_view name) const
{
    // AT_REMOVEDIR makes unlinkat act like rmdir: only an empty folder goes, while a file or a
    // link under the name makes it fail.
    return isOpen() && ::unlinkat(descriptorOf(handle_), std::string(name).c_str(), AT_REMOVEDIR) == 0;
}


// Sets `why`, when given, to the last error, or to the folder's own when it
// is not open.
void Folder::failed(std::error_code* why) const
{
    // Reads errno, so it must run straight after the failing call, before anything else can change
    // it.
    if (why != nullptr)
        *why = isOpen() ? lastError() : error_ ? error_ : std::make_error_code(std::errc::bad_file_descriptor);
}

// `why` is written only on failure, so a caller reusing an error code must clear it first to tell
// a real id from the default one.
FolderId Folder::id(std::error_code* why) const
{
    struct stat info {};
    if (!isOpen() || retryInterrupted([&] { return ::fstat(descriptorOf(handle_), &info); }) != 0) {
        failed(why);
        return {};
    }
    return idOf(info);
}

// A failed look, even for a missing name, answers true with `why` set; false means something was
// found there and it is not a folder. Links are followed.
bool Folder::holdsFolder(std::string_view name, std::error_code* why) const
{
    const std::string bare(name);
    struct stat info {};
    if (!isOpen() || retryInterrupted([&] { return ::fstatat(descriptorOf(handle_), bare.c_str(), &info, 0); }) != 0) {
        failed(why);
        return true;
    }
    return S_ISDIR(info.st_mode);
}

// Links are followed, so size and time are the target's. On failure `found` is left as it was.
bool Folder::details(const std::string& name, FileDetails& found, std::error_code* why) const
{
    struct stat info {};
    if (!isOpen() || retryInterrupted([&] { return ::fstatat(descriptorOf(handle_), name.c_str(), &info, 0); }) != 0) {
        failed(why);
        return false;
    }
    found.isFolder = S_ISDIR(info.st_mode);
    found.size = static_cast<std::uint64_t>(info.st_size);
    found.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    return true;
}

std::size_t Folder::nameLimit() const
{
    // fpathconf gives -1 both on error and when there is no fixed limit; 255 stands in for either.
    const long limit = isOpen() ? ::fpathconf(descriptorOf(handle_), _PC_NAME_MAX) : -1;
    return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

// Lists ids from this folder upwards: for /a/b those of b, a and the root. If a step fails, the
// list just ends early.
std::vector<FolderId> Folder::lineage() const
{
    std::vector<FolderId> ids;
    if (!isOpen())
        return ids;
    // The climb runs on a duplicate because the loop closes each descriptor it leaves, and handle_
    // must stay open.
    int at = ::fcntl(descriptorOf(handle_), F_DUPFD_CLOEXEC, 0);
    while (at >= 0) {
        struct stat info {};
        if (retryInterrupted([&] { return ::fstat(at, &info); }) != 0)
            break;
        const FolderId here = idOf(info);
        if (!ids.empty() && ids.back() == here)
            break; // ".." of the root is the root
        ids.push_back(here);
        const int up = retryInterrupted([&] { return ::openat(at, "..", kStandFlags); });
        ::close(at);
        at = up;
    }
    // Still open only after a break; when ".." could not be opened, `at` is already negative.
    if (at >= 0)
        ::close(at);
    return ids;
}

} // namespace platform
