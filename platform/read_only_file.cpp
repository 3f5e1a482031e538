/*
 * Hands the handle over on a move by leaving kClosed behind, so that one object closes it, and
 * builds exact-length reads from repeated readAt calls.
 */
#include "platform/read_only_file.h"

namespace platform {

ReadOnlyFile::~ReadOnlyFile()
{
    if (handle_ != kClosed)
        close(handle_);
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : handle_(other.handle_), size_(other.size_), error_(other.error_)
{
    other.handle_ = kClosed;
}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept
{
    if (this != &other) {
        if (handle_ != kClosed)
            close(handle_);
        handle_ = other.handle_;
        size_ = other.size_;
        error_ = other.error_;
        other.handle_ = kClosed;
    }
    return *this;
}

bool ReadOnlyFile::readAllAt(std::uint64_t offset, void* buffer, std::size_t length)
{
    auto* into = static_cast<char*>(buffer);
    std::size_t got = 0;
    while (got < length) {
        const std::ptrdiff_t step = readAt(offset + got, into + got, length - got);
        // The end of the file and a failure both stop here, with the bytes read so far left in the
        // buffer; a length of 0 succeeds without a read.
        if (step <= 0)
            return false;
        got += static_cast<std::size_t>(step);
    }
    return true;
}

} // namespace platform
