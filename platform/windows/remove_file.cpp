/*
 * Deletes a plain file from an open folder and returns whether that worked. The attributes read
 * are those of a link itself, so links are refused, as are folders, devices and missing names.
 */
#include "platform/remove_file.h"

#include "platform/windows/folder_state.h"
#include "platform/windows/wide_text.h"

#include <windows.h>

namespace platform {

bool removeFileIn(const Folder& folder, std::string_view name)
{
    if (!folder.isOpen())
        return false;
    const std::wstring path = windows::childPath(windows::stateOf(folder), windows::widen(name));
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) != 0)
        return false;
    return ::DeleteFileW(path.c_str()) != 0;
}

} // namespace platform
