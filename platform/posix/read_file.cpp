/*
 * Reads a regular file in an open folder whole into a string, refusing one larger than the limit.
 * The size is tested by fstat before reading and again by the bytes actually read. On failure
 * `error` is set and `bytes` is left empty; on success `error` is cleared.
 */
#include "platform/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

bool readFileIn(const Folder& folder, std::string_view name, std::uint64_t limit, std::string& bytes,
                std::error_code& error)
{
    bytes.clear();
    if (!folder.isOpen()) {
        error = std::make_error_code(std::errc::bad_file_descriptor);
        return false;
    }
    const std::string bare(name);
    // Non-blocking: a FIFO in its place must not hang the open.
    const int fd = ::openat(static_cast<int>(folder.native()), bare.c_str(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = {errno, std::generic_category()};
        return false;
    }
    struct stat info {};
    // Asked of the descriptor, not the name, so the file tested is the one read even if the name
    // is replaced meanwhile.
    bool ok = ::fstat(fd, &info) == 0;
    if (!ok)
        error = {errno, std::generic_category()};
    else if (!S_ISREG(info.st_mode))
        error = std::make_error_code(std::errc::invalid_argument), ok = false;
    else if (static_cast<std::uint64_t>(info.st_size) > limit)
        error = std::make_error_code(std::errc::file_too_large), ok = false;
    if (ok) {
        // Read to the end, not to the size: a file growing meanwhile is caught
        // by the limit all the same.
        bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
        // The spare byte lets an unchanged file reach its end without a larger buffer: for 10
        // bytes, the first read can fill 10 of 11 and the next returns 0.
        std::size_t have = 0;
        for (;;) {
            if (have == bytes.size()) {
                // Already past the limit, so reading on would only use more memory; the test after
                // the loop reports it.
                if (have > limit)
                    break;
                bytes.resize(have * 2 + 1);
            }
            const ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                error = {errno, std::generic_category()};
                ok = false;
                break;
            }
            if (got == 0)
                break;
            have += static_cast<std::size_t>(got);
        }
        bytes.resize(have);
        if (ok && have > limit) {
            error = std::make_error_code(std::errc::file_too_large);
            ok = false;
        }
    }
    ::close(fd);
    if (!ok)
        bytes.clear();
    else
        error.clear();
    return ok;
}

} // namespace platform
