#include "platform/file_attributes.h"

#include "platform/windows/attributes.h"
#include "platform/windows/wide_text.h"

#include <windows.h>

namespace platform {

namespace windows {

DWORD followedAttributes(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return attributes;
    // A link or junction: the attributes of what it leads to, as on the other
    // systems, so a link to a folder is a folder and a dangling link fails.
    const HANDLE target = ::CreateFileW(path.c_str(), 0,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (target == INVALID_HANDLE_VALUE)
        return INVALID_FILE_ATTRIBUTES;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = ::GetFileInformationByHandle(target, &information) != 0;
    ::CloseHandle(target);
    return known ? information.dwFileAttributes : INVALID_FILE_ATTRIBUTES;
}

} // namespace windows

std::uint32_t getFileAttributes(const std::string& path)
{
    if (path.empty())
        return kInvalidFileAttributes;
    return windows::followedAttributes(windows::filePath(path));
}

} // namespace platform
