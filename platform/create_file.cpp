#include "platform/create_file.h"

#include "platform/exception.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int release()
    {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

} // namespace

void saveBytesToFile(const std::string& path, std::string_view bytes)
{
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (file.get() < 0)
        throw EFCreateError(path);
    // A short write (a full disk) must not pass for a saved file.
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = ::write(file.get(), data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw Exception("Cannot write file " + path);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (::close(file.release()) != 0)
        throw Exception("Cannot write file " + path);
}

} // namespace platform
