#pragma once
// What a Folder holds on Windows: the folder's handle, and its path in the
// long form, with the links it was reached through resolved. Win32 has no
// calls relative to a folder handle, so the platform code works through the
// path; the handle is opened without delete sharing, which keeps the folder
// from being renamed, moved or removed while it is held, so the path names
// that same folder for as long as the Folder lives.

#include "platform/folder.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace platform::windows {

struct FolderState {
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::wstring path; // "\\?\C:\..." without a trailing "\" except on a root
};

// Only for an open folder.
inline const FolderState& stateOf(const Folder& folder)
{
    return *reinterpret_cast<const FolderState*>(folder.native());
}

// The path of the entry `name` in the folder.
inline std::wstring childPath(const FolderState& folder, std::wstring_view name)
{
    std::wstring path = folder.path;
    if (path.empty() || path.back() != L'\\')
        path.push_back(L'\\');
    path.append(name);
    return path;
}

} // namespace platform::windows
