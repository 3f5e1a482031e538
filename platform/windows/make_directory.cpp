/*
 * Creates one folder, without missing parents, and returns 0 or the Win32 error code.
 */
#include "platform/make_directory.h"

#include "platform/windows/wide_text.h"

#include <windows.h>

namespace platform {

int makeDirectory(const std::string& path)
{
    if (::CreateDirectoryW(windows::filePath(path).c_str(), nullptr) != 0)
        return 0;
    return static_cast<int>(::GetLastError());
}

} // namespace platform
