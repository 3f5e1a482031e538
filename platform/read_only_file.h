#pragma once
// A regular file of the source, opened read-only relative to the folder the
// walk holds open, for readers that look inside a file (archives). Anything
// else in its place (a folder, a device, a pipe) is refused before a byte is
// read, so a read can neither block nor reach a device.

#include "platform/folder.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <system_error>

namespace platform {

class ReadOnlyFile {
public:
    ReadOnlyFile() = default;
    ~ReadOnlyFile();
    ReadOnlyFile(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // The file `name` of `folder`, links followed as the folder read follows them.
    static ReadOnlyFile openIn(const Folder& folder, std::string_view name);

    bool isOpen() const { return handle_ != kClosed; }
    // Why it is not open, or why the last read or seek failed.
    std::error_code error() const { return error_; }
    // Its size when opened.
    std::uint64_t size() const { return size_; }

    // Up to `length` bytes from `offset`; 0 at the end, -1 on a failure.
    std::ptrdiff_t readAt(std::uint64_t offset, void* buffer, std::size_t length);
    // Exactly `length` bytes from `offset`; false when the file ends before.
    bool readAllAt(std::uint64_t offset, void* buffer, std::size_t length);

private:
    static constexpr std::intptr_t kClosed = -1;
    static void close(std::intptr_t handle); // each system's own
    std::intptr_t handle_ = kClosed;
    std::uint64_t size_ = 0;
    std::error_code error_;
};

} // namespace platform
