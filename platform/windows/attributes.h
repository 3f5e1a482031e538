#pragma once
// The attributes of what a path leads to: a symbolic link or junction is
// followed, and one that leads nowhere fails (INVALID_FILE_ATTRIBUTES).

#include <windows.h>

#include <string>

namespace platform::windows {

DWORD followedAttributes(const std::wstring& path);

} // namespace platform::windows
