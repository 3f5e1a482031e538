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

// Removes the temporary on every way out that has not renamed it.
class Temporary {
public:
    Temporary(int folder, const char* name)
        : folder_(folder), name_(name), slot_(live_temporaries::add(folder, name))
    {
    }
    ~Temporary()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!kept_)
            ::unlinkat(folder_, name_, 0);
        live_temporaries::remove(slot_);
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    bool create()
    {
        fd_ = ::openat(folder_, name_, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ < 0)
            kept_ = true; // nothing was made, nothing to remove
        return fd_ >= 0;
    }
    int fd() const { return fd_; }
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }
    void kept() { kept_ = true; }

private:
    int folder_;
    const char* name_;
    int slot_;
    int fd_ = -1;
    bool kept_ = false;
};

bool writeAll(int fd, std::string_view bytes)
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

} // namespace

void saveBytesIn(const Folder& folder, std::string_view name, std::string_view bytes,
                 const std::string& shownPath)
{
    if (!folder.isOpen()) {
        const std::error_code why = folder.error();
        throw EFCreateError(shownPath, why ? why.message() : reasonOf(EBADF));
    }
    const int at = static_cast<int>(folder.native());
    const std::string target(name);

    // Only a regular file is replaced; a link, a folder, a FIFO or a device
    // where the file goes is left as it is.
    struct stat present {};
    if (::fstatat(at, target.c_str(), &present, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(present.st_mode))
        throw EFCreateError(shownPath, "not a regular file");

    char temporary[live_temporaries::kNameSize];
    temporaryName(temporary);
    Temporary file(at, temporary);
    if (!file.create())
        throw EFCreateError(shownPath, reasonOf(errno));
    // A short write (a full disk, a file-size limit) must not pass for a save.
    if (!writeAll(file.fd(), bytes) || !file.close())
        throw EFWriteError(shownPath, reasonOf(errno));
    if (beforeReplace != nullptr)
        beforeReplace(name);
    if (::renameat(at, temporary, at, target.c_str()) != 0)
        throw EFCreateError(shownPath, reasonOf(errno));
    file.kept();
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
