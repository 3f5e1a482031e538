#include "platform/create_file.h"

#include "platform/exception.h"
#include "platform/windows/wide_text.h"

#include <windows.h>

#include <algorithm>

namespace platform {

void saveBytesToFile(const std::string& path, std::string_view bytes)
{
    // Bytes as given: no text mode, no line-end translation.
    const HANDLE file = ::CreateFileW(windows::filePath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw EFCreateError(path);
    // A short write (a full disk) must not pass for a saved file.
    bool written = true;
    while (written && !bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD done = 0;
        written = ::WriteFile(file, bytes.data(), chunk, &done, nullptr) != 0 && done > 0;
        bytes.remove_prefix(done);
    }
    const bool closed = ::CloseHandle(file) != 0;
    if (!written || !closed)
        throw Exception("Cannot write file " + path);
}

} // namespace platform
