/*
 * Opens a disk file for reads at given offsets, taking its size once, at opening. A failed openIn
 * returns an object that carries the reason in error_; handle_ is set only after the checks pass.
 * Each readAt passes its own offset, so the reads need no seek between them.
 */
#include "platform/read_only_file.h"

#include "platform/windows/error.h"
#include "platform/windows/folder_state.h"
#include "platform/windows/wide_text.h"

#include <windows.h>

namespace platform {
namespace {

HANDLE handleOf(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

void ReadOnlyFile::close(std::intptr_t handle)
{
    ::CloseHandle(handleOf(handle));
}

ReadOnlyFile ReadOnlyFile::openIn(const Folder& folder, std::string_view name)
{
    ReadOnlyFile file;
    if (!folder.isOpen()) {
        file.error_ = std::make_error_code(std::errc::bad_file_descriptor);
        return file;
    }
    const std::wstring path = windows::childPath(windows::stateOf(folder), windows::widen(name));
    // Others may write, rename or delete the file while it is held, so size_ can go out of date.
    // With no reparse flag, a link is followed to its target.
    const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        file.error_ = windows::lastError();
        return file;
    }
    // Only a file on a disk: not a device, a pipe or a console.
    LARGE_INTEGER size{};
    if (::GetFileType(handle) != FILE_TYPE_DISK || ::GetFileSizeEx(handle, &size) == 0) {
        file.error_ = std::make_error_code(std::errc::invalid_argument);
        ::CloseHandle(handle);
        return file;
    }
    file.handle_ = reinterpret_cast<std::intptr_t>(handle);
    file.size_ = static_cast<std::uint64_t>(size.QuadPart);
    return file;
}

std::ptrdiff_t ReadOnlyFile::readAt(std::uint64_t offset, void* buffer, std::size_t length)
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    // One call asks for at most 1 GiB; a longer request comes back short, and the caller goes on
    // from the offset plus the result.
    const DWORD asked = length > 0x40000000u ? 0x40000000u : static_cast<DWORD>(length);
    if (::ReadFile(handleOf(handle_), buffer, asked, &got, &at) == 0) {
        // Reading at or past the end with an explicit offset fails with this error; it becomes 0,
        // to differ from the -1 of a real failure.
        if (::GetLastError() == ERROR_HANDLE_EOF)
            return 0;
        error_ = windows::lastError();
        return -1;
    }
    return static_cast<std::ptrdiff_t>(got);
}

} // namespace platform
