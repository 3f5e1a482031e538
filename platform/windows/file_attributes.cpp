#include "platform/file_attributes.h"

#include "platform/windows/wide_text.h"

#include <windows.h>

namespace platform {

std::uint32_t getFileAttributes(const std::string& path)
{
    if (path.empty())
        return kInvalidFileAttributes;
    const std::wstring wide = windows::filePath(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return attributes;
    // A symbolic link or junction: the attributes of what it leads to, as on
    // the other systems, so a link to a folder is a folder and a dangling link
    // fails.
    const HANDLE target = ::CreateFileW(wide.c_str(), 0,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (target == INVALID_HANDLE_VALUE)
        return kInvalidFileAttributes;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = ::GetFileInformationByHandle(target, &information) != 0;
    ::CloseHandle(target);
    return known ? information.dwFileAttributes : kInvalidFileAttributes;
}

} // namespace platform
