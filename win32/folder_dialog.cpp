/*
 * Shows the system's folder browser and hands back the chosen path. The start folder travels as a
 * pointer in the browse structure to the callback, which selects it once the dialog exists. The
 * function returns false and leaves the caller's path unchanged when the user cancels or the
 * choice has no file system path.
 */
#include "win32/folder_dialog.h"

#include "win32/application.h"
#include "win32/test_log.h"
#include "win32/wide_text.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

namespace win32 {
namespace {

constexpr UINT kFlags = BIF_RETURNONLYFSDIRS | BIF_NONEWFOLDERBUTTON;
// Room for the long form of a path, beyond the old 260-character limit.
constexpr DWORD kLongPathCharacters = 32768;

// Selects the start folder, given as `data`, once the browser is up, and
// tells the test hook which folder the dialog has selected.
int CALLBACK browseCallback(HWND dialog, UINT message, LPARAM item, LPARAM data)
{
    // TRUE says that the data is a path string and not an item list; it stays 0 when no start
    // folder was given.
    if (message == BFFM_INITIALIZED && data != 0)
        SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, data);
    if (message == BFFM_SELCHANGED && TestLog::active()) {
        std::vector<wchar_t> buffer(kLongPathCharacters, L'\0');
        if (SHGetPathFromIDListEx(reinterpret_cast<PCIDLIST_ABSOLUTE>(item), buffer.data(), kLongPathCharacters,
                                  GPFIDL_DEFAULT) == FALSE)
            buffer[0] = L'\0';
        TestLog::write({"folder-selected", narrow(buffer.data())});
    }
    return 0;
}

} // namespace

bool FolderDialog::selectDirectory(const std::string& caption, std::string& path, const std::string& startFolder)
{
    char flags[16];
    wsprintfA(flags, "0x%04X", kFlags);
    TestLog::write({"folder-dialog", caption, flags, startFolder});

    const std::wstring instruction = wide(caption);
    BROWSEINFOW browse{};
    browse.hwndOwner = Application::instance().window();
    browse.pidlRoot = nullptr;
    browse.lpszTitle = instruction.c_str();
    browse.ulFlags = kFlags;
    browse.lpfn = browseCallback;
    // Must outlive the dialog, because only its pointer is passed on.
    const std::wstring start = wide(startFolder);
    if (!start.empty())
        browse.lParam = reinterpret_cast<LPARAM>(start.c_str());

    PIDLIST_ABSOLUTE chosen = nullptr;
    {
        const Application::ModalScope modal;
        const TestLog::ModalReady ready("folder-dialog-ready");
        // Keeps the system from raising its own error box for a drive without a disk; the setting
        // belongs to the whole process, so the previous one is restored right after.
        const UINT errorMode = SetErrorMode(SEM_FAILCRITICALERRORS);
        chosen = SHBrowseForFolderW(&browse);
        SetErrorMode(errorMode);
    }
    if (chosen == nullptr)
        return false;
    std::vector<wchar_t> buffer(kLongPathCharacters, L'\0');
    const bool named = SHGetPathFromIDListEx(chosen, buffer.data(), kLongPathCharacters, GPFIDL_DEFAULT) != FALSE;
    // The returned item list belongs to the caller and is freed before the result is tested, so
    // both ways out release it.
    ILFree(chosen);
    if (!named || buffer[0] == L'\0')
        return false;
    path = narrow(buffer.data());
    TestLog::write({"folder-chosen", path});
    return true;
}

} // namespace win32
