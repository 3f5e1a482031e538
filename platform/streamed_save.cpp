#include "platform/streamed_save.h"

#include "platform/exception.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {
namespace {

// Reads up to `size` bytes; fewer only at the end of the file. -1 on failure.
ssize_t readFully(int fd, char* into, std::size_t size)
{
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, into + got, size - got);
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

constexpr std::size_t kCompareChunk = 64 * 1024;

} // namespace

StreamedSave::StreamedSave(std::string path, Existing existing) : path_(std::move(path))
{
    if (existing == Existing::KeepWhenEqual) {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        struct stat info {};
        if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
            old_ = fd;
            return;
        }
        if (fd >= 0)
            ::close(fd);
    }
    startWriting({});
}

StreamedSave::~StreamedSave()
{
    if (old_ >= 0)
        ::close(old_);
    if (out_ >= 0)
        ::close(out_);
}

void StreamedSave::startWriting(std::string_view rest)
{
    // Nothing is truncated up front: the bytes that matched stay where they
    // are, the rest is written after them and the file is cut at the end.
    // A file that was never compared is new or to be replaced whole.
    const bool compared = old_ >= 0;
    out_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (compared ? 0 : O_TRUNC), 0666);
    if (out_ < 0)
        throw EFCreateError(path_);
    if (matched_ > 0 && ::lseek(out_, static_cast<off_t>(matched_), SEEK_SET) < 0)
        throw Exception("Cannot write file " + path_);
    written_ = matched_;
    cutAtEnd_ = compared;
    if (old_ >= 0) {
        ::close(old_);
        old_ = -1;
    }
    writeAll(rest);
}

void StreamedSave::writeAll(std::string_view bytes)
{
    // A short write (a full disk) must not pass for a saved file.
    while (!bytes.empty()) {
        const ssize_t n = ::write(out_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw Exception("Cannot write file " + path_);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        written_ += static_cast<unsigned long long>(n);
    }
}

// Whether the existing file goes on with `piece`; matched_ counts the bytes
// that agree, up to the first difference.
bool StreamedSave::compare(std::string_view piece)
{
    thread_local std::string buffer;
    buffer.resize(kCompareChunk);
    while (!piece.empty()) {
        const std::size_t size = std::min(piece.size(), kCompareChunk);
        const ssize_t got = readFully(old_, buffer.data(), size);
        if (got < 0)
            return false;
        const auto same = static_cast<std::size_t>(
            std::mismatch(piece.begin(), piece.begin() + got, buffer.begin()).first - piece.begin());
        matched_ += same;
        if (same < size)
            return false;
        piece.remove_prefix(size);
    }
    return true;
}

void StreamedSave::write(std::string_view piece)
{
    if (out_ >= 0) {
        writeAll(piece);
        return;
    }
    const unsigned long long before = matched_;
    if (compare(piece))
        return;
    startWriting(piece.substr(static_cast<std::size_t>(matched_ - before)));
}

bool StreamedSave::finish()
{
    if (old_ >= 0) {
        // Every piece matched: the file is kept when it ends here too.
        char extra = 0;
        const ssize_t got = readFully(old_, &extra, 1);
        if (got == 0) {
            ::close(old_);
            old_ = -1;
            return false;
        }
        startWriting({});
    }
    if (cutAtEnd_ && ::ftruncate(out_, static_cast<off_t>(written_)) != 0)
        throw Exception("Cannot write file " + path_);
    const int fd = std::exchange(out_, -1);
    if (::close(fd) != 0)
        throw Exception("Cannot write file " + path_);
    return true;
}

bool saveFile(const std::string& path, std::string_view bytes, Existing existing)
{
    StreamedSave save(path, existing);
    save.write(bytes);
    return save.finish();
}

} // namespace platform
