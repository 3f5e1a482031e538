#pragma once
// The folder dialog: the shell's folder browser rooted at the desktop, the
// folder it is given (if any) selected as it opens, file-system folders only
// and no button that makes a folder.
// It is owned by the application window and every page is disabled while it
// is open; the system's critical-error boxes (a drive that is not ready) stay
// away meanwhile.

#include <string>

namespace win32 {

class FolderDialog {
public:
    // True when the user confirmed a folder; `path` is then its full path, a
    // drive root with its "\", any other folder without one. On cancel `path`
    // is left as it was.
    static bool selectDirectory(const std::string& caption, std::string& path,
                                const std::string& startFolder = std::string());
};

} // namespace win32
