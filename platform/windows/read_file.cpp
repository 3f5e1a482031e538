/*
 * Reads a whole file from an open folder into a string, refusing links, folders, handles not on a
 * disk and files above a byte limit. The checks are made on the opened handle, so they describe
 * the very file that is then read. On failure the string is left empty and the error is set.
 */
#include "platform/read_file.h"

#include "platform/windows/error.h"
#include "platform/windows/folder_state.h"
#include "platform/windows/wide_text.h"

#include <windows.h>

#include <algorithm>

namespace platform {

bool readFileIn(const Folder& folder, std::string_view name, std::uint64_t limit, std::string& bytes,
                std::error_code& error)
{
    bytes.clear();
    if (!folder.isOpen()) {
        error = std::make_error_code(std::errc::bad_file_descriptor);
        return false;
    }
    const std::wstring path = windows::childPath(windows::stateOf(folder), windows::widen(name));
    // The reparse flag opens a link itself, not its target, and backup semantics let a folder
    // open, so both reach the checks below. Sharing reads only makes the open fail while another
    // handle has write access.
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = windows::lastError();
        return false;
    }
    bool ok = true;
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileInformationByHandle(file, &information) == 0) {
        error = windows::lastError();
        ok = false;
    } else if ((information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
        ok = false;
    } else if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
               ::GetFileType(file) != FILE_TYPE_DISK) {
        error = std::make_error_code(std::errc::invalid_argument);
        ok = false;
    }
    std::size_t have = 0;
    while (ok) {
        // The buffer grows from 0 to 4096, 12288, 28672 and so on. With a limit of 5000, a file of
        // 20000 bytes is given up at 12288.
        if (have == bytes.size()) {
            if (have > limit)
                break;
            bytes.resize(have * 2 + 4096);
        }
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - have, 1u << 24));
        if (::ReadFile(file, bytes.data() + have, want, &got, nullptr) == 0) {
            error = windows::lastError();
            ok = false;
            break;
        }
        if (got == 0)
            break;
        have += got;
    }
    ::CloseHandle(file);
    bytes.resize(ok ? have : 0);
    // A file that ends before the buffer is full leaves the loop without the limit test, so it is
    // made here.
    if (ok && have > limit) {
        error = std::make_error_code(std::errc::file_too_large);
        bytes.clear();
        ok = false;
    }
    if (ok)
        error.clear();
    return ok;
}

} // namespace platform
