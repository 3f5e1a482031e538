#include "platform/create_file.h"

#include "platform/exception.h"
#include "platform/live_temporaries_posix.h"
#include "platform/save_seam.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

save_seam::BeforeReplace beforeReplace = nullptr;

std::string reasonOf(int error)
{
    return std::strerror(error);
}

// A name of its own per save of this process, short whatever the file's name,
// hidden, and plainly not a page.
void temporaryName(char (&name)[live_temporaries::kNameSize])
{
    static std::atomic<unsigned long> counter{0};
    static const long pid = static_cast<long>(::getpid());
    std::snprintf(name, sizeof name, ".ordivex-%ld-%lu.tmp", pid, counter.fetch_add(1));
}

// A file being written: removed on every way out that has not kept it, and
// recorded, while it may need removing, for the interrupt cleanup.
class PartFile {
public:
    PartFile(int folder, const char* name) : folder_(folder), name_(name) {}
    ~PartFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (created_ && !kept_)
            ::unlinkat(folder_, name_, 0);
        live_temporaries::remove(slot_);
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    void record() { slot_ = live_temporaries::add(folder_, name_); }
    bool create()
    {
        fd_ = ::openat(folder_, name_, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        created_ = fd_ >= 0;
        return created_;
    }
    // Writes all of `bytes` and closes; false, errno set, when that fails.
    bool write(std::string_view bytes)
    {
        const bool written = writeAll(fd_, bytes);
        const int fd = fd_;
        fd_ = -1;
        if (!written) {
            const int saved = errno;
            ::close(fd);
            errno = saved;
            return false;
        }
        return ::close(fd) == 0;
    }
    void keep() { kept_ = true; }

private:
    static bool writeAll(int fd, std::string_view bytes)
    {
        const char* data = bytes.data();
        std::size_t left = bytes.size();
        while (left > 0) {
            const ssize_t written = ::write(fd, data, left);
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            data += written;
            left -= static_cast<std::size_t>(written);
        }
        return true;
    }

    int folder_;
    const char* name_;
    int slot_ = -1;
    int fd_ = -1;
    bool created_ = false;
    bool kept_ = false;
};

} // namespace

// No fsync: it would cost a listing many times its run. A crash can still
// lose a page written just before it (a new file empty or missing, a left-over
// ".ordivex-*.tmp"), but a replaced page is the old or the new one on file
// systems that order a rename-replace after its data, as ext4 does by default.
void saveBytesIn(const Folder& folder, std::string_view name, std::string_view bytes,
                 const std::string& shownPath)
{
    if (!folder.isOpen()) {
        const std::error_code why = folder.error();
        throw EFCreateError(shownPath, why ? why.message() : reasonOf(EBADF));
    }
    const int at = static_cast<int>(folder.native());
    const std::string target(name);

    // A file not there yet is written in place: there is nothing to lose, and
    // unless it is written whole it is removed again. It is recorded only once
    // made, so the cleanup can never remove a file that was there before.
    {
        PartFile fresh(at, target.c_str());
        if (fresh.create()) {
            fresh.record();
            // A short write (a full disk, a file-size limit) must not pass for a save.
            if (!fresh.write(bytes))
                throw EFWriteError(shownPath, reasonOf(errno));
            fresh.keep();
            return;
        }
        if (errno != EEXIST)
            throw EFCreateError(shownPath, reasonOf(errno));
    }

    // Only a regular file is replaced; a link, a folder, a FIFO or a device
    // where the file goes is left as it is.
    struct stat present {};
    if (::fstatat(at, target.c_str(), &present, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(present.st_mode))
        throw EFCreateError(shownPath, "not a regular file");

    char temporary[live_temporaries::kNameSize];
    temporaryName(temporary);
    PartFile replacement(at, temporary);
    replacement.record(); // its name is new: recording it first risks nothing
    if (!replacement.create())
        throw EFCreateError(shownPath, reasonOf(errno));
    if (!replacement.write(bytes))
        throw EFWriteError(shownPath, reasonOf(errno));
    if (beforeReplace != nullptr)
        beforeReplace(name);
    if (::renameat(at, temporary, at, target.c_str()) != 0)
        throw EFCreateError(shownPath, reasonOf(errno));
    replacement.keep();
}
void saveBytesToFile(const std::string& path, std::string_view bytes)
{
    const std::size_t cut = path.rfind('/');
    const std::string folder =
        cut == std::string::npos ? std::string(".") : cut == 0 ? std::string("/") : path.substr(0, cut);
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    saveBytesIn(Folder::open(folder), name, bytes, path);
}

namespace save_seam {

void setBeforeReplace(BeforeReplace hook)
{
    beforeReplace = hook;
}

} // namespace save_seam
} // namespace platform
