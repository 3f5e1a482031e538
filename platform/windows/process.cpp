#include "platform/process.h"

#include "platform/windows/wide_text.h"

#include <windows.h>

#include <shellapi.h>

namespace platform {

std::vector<std::string> commandLineArguments(int, char**)
{
    // The narrow argv went through the ANSI code page: names outside it are
    // lost there. The wide command line holds them all.
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr)
        return arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(windows::narrow(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

std::string currentFolder()
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (length == 0)
            return ".";
        if (length < buffer.size()) {
            buffer.resize(length);
            return windows::narrow(buffer);
        }
        buffer.resize(length);
    }
}

} // namespace platform
