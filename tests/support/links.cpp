/*
 * Makes a symbolic link and reports whether it is really there, so that the macro in the header
 * can skip or fail the test. POSIX needs one call, while Windows has to know beforehand whether
 * the target is a folder.
 */
#include "links.h"

#include "temp_tree.h"

#ifdef _WIN32
#include "platform/windows/wide_text.h"
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <filesystem>

namespace test_support {

bool makeLink(const std::string& target, const std::string& link)
{
#ifdef _WIN32
    std::string windowsTarget = target;
    for (char& c : windowsTarget)
        if (c == '/')
            c = '\\';
    std::error_code ignored;
    const auto resolved = fsPath(link).parent_path() / fsPath(windowsTarget);
    DWORD flags = 0x2; // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    // A Windows link is made as a file link or a folder link, so the target should exist first; a
    // missing one gives a file link.
    if (std::filesystem::is_directory(resolved, ignored))
        flags |= SYMBOLIC_LINK_FLAG_DIRECTORY;
    const std::wstring wideLink = platform::windows::widen(link);
    if (::CreateSymbolicLinkW(wideLink.c_str(), platform::windows::widen(windowsTarget).c_str(), flags) == 0)
        return false;
    // Wine answers success and makes nothing: only a link that is there counts.
    const DWORD attributes = ::GetFileAttributesW(wideLink.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
#else
    return ::symlink(target.c_str(), link.c_str()) == 0;
#endif
}

} // namespace test_support
