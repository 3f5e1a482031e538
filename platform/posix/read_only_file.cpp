/*
 * Opens a regular file relative to an open folder's descriptor and reads it by position. openIn
 * hands back an object either way: with a handle and size once the type check has passed,
 * otherwise with error_ set and no handle. readAt takes its place in the file from the caller's
 * offset and moves no shared position, so reads may come in any order.
 */
#include "platform/read_only_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform {
namespace {

std::error_code lastError()
{
    return {errno, std::generic_category()};
}

} // namespace

void ReadOnlyFile::close(std::intptr_t handle)
{
    ::close(static_cast<int>(handle));
}

ReadOnlyFile ReadOnlyFile::openIn(const Folder& folder, std::string_view name)
{
    ReadOnlyFile file;
    if (!folder.isOpen()) {
        file.error_ = std::make_error_code(std::errc::bad_file_descriptor);
        return file;
    }
    // openat needs a terminating zero, which a string_view does not promise.
    const std::string bare(name);
    // O_NONBLOCK so that a pipe in the file's place cannot hold the open; it
    // is refused just after, as anything that is not a regular file is.
    const int fd = ::openat(static_cast<int>(folder.native()), bare.c_str(),
                            O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        file.error_ = lastError();
        return file;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        file.error_ = S_ISREG(info.st_mode) ? lastError() : std::make_error_code(std::errc::invalid_argument);
        ::close(fd);
        return file;
    }
    file.handle_ = fd;
    file.size_ = static_cast<std::uint64_t>(info.st_size);
    return file;
}

std::ptrdiff_t ReadOnlyFile::readAt(std::uint64_t offset, void* buffer, std::size_t length)
{
    for (;;) {
        const ssize_t got = ::pread(static_cast<int>(handle_), buffer, length, static_cast<off_t>(offset));
        if (got >= 0)
            return got;
        // An interrupted read is repeated unchanged. A success does not clear error_, so an
        // earlier failure stays visible there.
        if (errno != EINTR) {
            error_ = lastError();
            return -1;
        }
    }
}

} // namespace platform
