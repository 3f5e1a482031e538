#include "platform/streamed_save.h"

#include "platform/exception.h"
#include "platform/posix/live_temporaries.h"
#include "platform/posix/retry.h"
#include "platform/save_seam.h"
#include "platform/temporary_name.h"
#include "platform/write_steps.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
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
    static std::atomic<std::uint64_t> counter{0};
    static const auto pid = static_cast<std::uint64_t>(::getpid());
    std::snprintf(name, sizeof name, "%s", temporary_name::make(pid, counter.fetch_add(1)).c_str());
}

// Whether the process numbered `pid` runs; one that may not be signalled
// runs too.
bool isRunning(std::uint64_t pid)
{
    const auto id = static_cast<pid_t>(pid);
    if (id <= 0 || static_cast<std::uint64_t>(id) != pid)
        return false;
    return ::kill(id, 0) == 0 || errno == EPERM;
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

// Removes from `at` the temporaries of saves whose process was killed before
// it could (see streamed_save.h). Whatever cannot be removed stays.
void removeLeftoverTemporaries(int at)
{
    const int fd = retryInterrupted([&] { return ::openat(at, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    DIR* entries = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (entries == nullptr) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    static const auto self = static_cast<std::uint64_t>(::getpid());
    while (const dirent* entry = ::readdir(entries)) {
        if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN)
            continue;
        const std::optional<std::uint64_t> owner = temporary_name::processOf(entry->d_name);
        if (!owner || *owner == self || isRunning(*owner))
            continue;
        struct stat info {};
        if (::fstatat(at, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ::unlinkat(at, entry->d_name, 0);
    }
    ::closedir(entries);
}

} // namespace

// A file being written: removed on every way out that has not kept it, and
// recorded, while it may need removing, for the interrupt cleanup. It is
// recorded in the same write step that makes it, so no file of a save is ever
// there unrecorded, and the cleanup never removes a file that was there
// before (a make that finds one there forgets the record again at once).
struct StreamedSave::PartFile {
    PartFile(int folder, const char* name) : folder(folder)
    {
        std::snprintf(this->name, sizeof this->name, "%s", name);
    }
    ~PartFile()
    {
        const write_steps::WriteStep step;
        if (fd >= 0)
            ::close(fd);
        if (made && !kept)
            ::unlinkat(folder, name, 0);
        live_temporaries::remove(slot);
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    // False with errno set when the file is not made.
    bool create()
    {
        const write_steps::WriteStep step;
        slot = live_temporaries::add(folder, name);
        if (slot < 0) {
            errno = EMFILE;
            return false;
        }
        fd = retryInterrupted(
            [&] { return ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666); });
        made = fd >= 0;
        if (!made) {
            const int why = errno;
            live_temporaries::remove(std::exchange(slot, -1));
            errno = why;
        }
        return made;
    }

    enum class Failed { Nothing, Close, Rename };
    // Ends the file: closed, and moved over `replaced` when given; kept from
    // then on. errno tells why when a step failed.
    Failed complete(const char* replaced)
    {
        const write_steps::WriteStep step;
        if (::close(std::exchange(fd, -1)) != 0)
            return Failed::Close;
        if (replaced != nullptr && ::renameat(folder, name, folder, replaced) != 0)
            return Failed::Rename;
        kept = true;
        live_temporaries::remove(std::exchange(slot, -1));
        return Failed::Nothing;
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
    if (retryInterrupted([&] { return ::fstatat(folder_, name_.c_str(), &present, AT_SYMLINK_NOFOLLOW); }) != 0) {
        if (errno == ENOENT && createInPlace())
            return;
        // Gone or come since: the replacement decides.
    } else if (!S_ISREG(present.st_mode)) {
        throw EFCreateError(shownPath_, "Not a regular file");
    } else if (existing == Existing::KeepWhenEqual) {
        // Should it be something else by now, reading it fails and the
        // replacement goes ahead as it would have.
        old_ = retryInterrupted([&] {
            return ::openat(folder_, name_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        });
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
    removeLeftoverTemporaries(static_cast<int>(folder_));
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
    const write_steps::WriteStep step;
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
    if (replacing_)
        save_seam::beforeReplacing(name_);
    switch (part_->complete(replacing_ ? name_.c_str() : nullptr)) {
    case PartFile::Failed::Nothing:
        break;
    case PartFile::Failed::Close:
        throw EFWriteError(shownPath_, reasonOf(errno));
    case PartFile::Failed::Rename:
        throw EFCreateError(shownPath_, reasonOf(errno));
    }
    part_.reset();
    return true;
}
} // namespace platform
