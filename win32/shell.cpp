/*
 * Passes a page or folder to ShellExecuteW, or, while the test log is active, records the verb,
 * path and show value and opens nothing.
 */
#include "win32/shell.h"

#include "win32/test_log.h"
#include "win32/wide_text.h"

#include <windows.h>
#include <shellapi.h>

namespace win32 {
namespace {

void execute(const wchar_t* verb, const std::string& path, int show)
{
    if (TestLog::active()) {
        // A null verb, which selects the default action, is logged as "(default)".
        TestLog::write({"shell", verb != nullptr ? narrow(verb) : std::string("(default)"), path,
                        std::to_string(show)});
        return;
    }
    ShellExecuteW(nullptr, verb, wide(path).c_str(), nullptr, nullptr, show);
}

} // namespace

void Shell::openPage(const std::string& page)
{
    execute(L"open", page, SW_SHOW);
}

void Shell::openFolder(const std::string& folder)
{
    execute(nullptr, folder, SW_SHOWNORMAL);
}

} // namespace win32
