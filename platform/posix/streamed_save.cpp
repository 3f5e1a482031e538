#include "platform/streamed_save.h"

#include "platform/exception.h"
#include "platform/posix/live_temporaries.h"
#include "platform/save_seam.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace platform {
namespace {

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

// Reads up to `size` bytes at `offset`; fewer only at the end of the file.
// -1 on failure.
ssize_t readAt(int fd, char* into, std::size_t size, off_t offset)
{
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, into + got, size - got, offset + static_cast<off_t>(got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

} // namespace

// A file being written: removed on every way out that has not kept it, and
// recorded, while it may need removing, for the interrupt cleanup. It is
// recorded only once made, so the cleanup never removes a file that was there
// before.
struct StreamedSave::PartFile {
    PartFile(int folder, const char* name) : folder(folder)
    {
        std::snprintf(this->name, sizeof this->name, "%s", name);
    }
    ~PartFile()
    {
        if (fd >= 0)
            ::close(fd);
        if (made && !kept)
            ::unlinkat(folder, name, 0);
        live_temporaries::remove(slot);
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    bool create()
    {
        fd = ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        made = fd >= 0;
        if (made)
            slot = live_temporaries::add(folder, name);
        return made;
    }

    int folder;
    char name[live_temporaries::kNameSize];
    int slot = -1;
    int fd = -1;
    bool made = false;
    bool kept = false;
};

StreamedSave::StreamedSave(const Folder& folder, std::string_view name, std::string shownPath,
                           Existing existing)
    : folder_(folder.native()), name_(name), shownPath_(std::move(shownPath))
{
    if (!folder.isOpen()) {
        const std::error_code why = folder.error();
        throw EFCreateError(shownPath_, why ? why.message() : reasonOf(EBADF));
    }
    // A file not there yet is written in place: there is nothing to lose.
    // Where one may be there to keep, it is looked at first.
    if (existing != Existing::KeepWhenEqual && createInPlace())
        return;
    // Only a regular file is replaced; a link, a folder, a FIFO or a device
    // where the file goes is left as it is.
    struct stat present {};
    if (::fstatat(folder_, name_.c_str(), &present, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT && createInPlace())
            return;
        // Gone or come since: the replacement decides.
    } else if (!S_ISREG(present.st_mode)) {
        throw EFCreateError(shownPath_, "Not a regular file");
    } else if (existing == Existing::KeepWhenEqual) {
        // Should it be something else by now, reading it fails and the
        // replacement goes ahead as it would have.
        old_ = ::openat(folder_, name_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (old_ >= 0) {
            oldSize_ = static_cast<unsigned long long>(present.st_size);
            return;
        }
    }
    startReplacement();
}

StreamedSave::~StreamedSave()
{
    if (old_ >= 0)
        ::close(old_);
}

// Makes the file in place; false when something is there already. A file that
// cannot be made at all raises.
bool StreamedSave::createInPlace()
{
    auto part = std::make_unique<PartFile>(folder_, name_.c_str());
    if (!part->create()) {
        if (errno == EEXIST)
            return false;
        throw EFCreateError(shownPath_, reasonOf(errno));
    }
    part_ = std::move(part);
    return true;
}

void StreamedSave::startReplacement()
{
    char temporary[live_temporaries::kNameSize];
    temporaryName(temporary);
    auto part = std::make_unique<PartFile>(folder_, temporary);
    if (!part->create())
        throw EFCreateError(shownPath_, reasonOf(errno));
    part_ = std::move(part);
    replacing_ = true;
    // The bytes that matched come from the old file, which is then let go.
    char* buffer = chunkBuffer();
    for (unsigned long long copied = 0; copied < matched_;) {
        const std::size_t size = static_cast<std::size_t>(std::min<unsigned long long>(kChunk, matched_ - copied));
        const ssize_t got = readAt(old_, buffer, size, static_cast<off_t>(copied));
        if (got != static_cast<ssize_t>(size))
            throw EFWriteError(shownPath_, got < 0 ? reasonOf(errno) : "The file shrank while read");
        writeAll({buffer, size});
        copied += size;
    }
    if (old_ >= 0) {
        ::close(old_);
        old_ = -1;
    }
}

void StreamedSave::writeAll(std::string_view bytes)
{
    // A short write (a full disk, a file-size limit) must not pass for a save.
    while (!bytes.empty()) {
        const ssize_t n = ::write(part_->fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw EFWriteError(shownPath_, reasonOf(errno));
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

bool StreamedSave::readOld(char* into, std::size_t size, unsigned long long offset, std::size_t& read)
{
    const ssize_t got = readAt(old_, into, size, static_cast<off_t>(offset));
    if (got < 0)
        return false;
    read = static_cast<std::size_t>(got);
    return true;
}

bool StreamedSave::finish()
{
    if (!part_) {
        // Every piece matched: the file is kept when it ends here too.
        if (matched_ == oldSize_) {
            ::close(old_);
            old_ = -1;
            return false;
        }
        startReplacement();
    }
    // No fsync: it would cost a listing many times its run. A crash can still
    // lose a page written just before it (a new file empty or missing, a
    // left-over ".ordivex-*.tmp"), but a replaced page is the old or the new
    // one on file systems that order a rename-replace after its data, as ext4
    // does by default.
    const int fd = std::exchange(part_->fd, -1);
    if (::close(fd) != 0)
        throw EFWriteError(shownPath_, reasonOf(errno));
    if (replacing_) {
        save_seam::beforeReplacing(name_);
        if (::renameat(folder_, part_->name, folder_, name_.c_str()) != 0)
            throw EFCreateError(shownPath_, reasonOf(errno));
    }
    part_->kept = true;
    part_.reset();
    return true;
}
} // namespace platform
