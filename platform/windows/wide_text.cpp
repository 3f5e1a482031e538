/*
 * Converts text between WTF-8 and Windows' wide strings, and turns a path into the form the file
 * calls take. filePath() widens the path and sorts it by its opening characters: device forms,
 * empty paths and drive-relative ones pass unchanged, drive-absolute and share paths go to
 * longForm(), and the rest are first joined to the current folder or its drive. longForm() writes
 * the prefixed root and leaves the steps after it to appendSteps().
 */
#include "platform/windows/wide_text.h"

#include "platform/wtf8.h"

#include <windows.h>

#include <vector>

namespace platform::windows {
namespace {

// widen() copies units one for one and narrow() reads wchar_t storage as char16_t; both need the
// two types to be the same size.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

bool isSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

bool isDriveLetter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

std::wstring currentFolder()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (length == 0)
            return std::wstring();
        // When the buffer is large enough the call returns the length without the terminating
        // null, otherwise the size needed with it. So a result below the buffer size is a finished
        // read; any other sizes the next try, and the loop covers a folder that changes in
        // between.
        if (length < buffer.size())
            return std::wstring(buffer.data(), length);
        buffer.resize(length);
    }
}

// Appends the steps of `rest` to `out`, which ends with the root's separator,
// resolving "." and ".." and dropping empty steps; ".." never climbs above
// the root.
void appendSteps(std::wstring& out, std::size_t rootLength, std::wstring_view rest)
{
    std::size_t at = 0;
    while (at <= rest.size()) {
        std::size_t end = at;
        while (end < rest.size() && !isSeparator(rest[end]))
            ++end;
        const std::wstring_view step = rest.substr(at, end - at);
        at = end + 1;
        if (step.empty() || step == L".")
            continue;
        if (step == L"..") {
            if (out.size() > rootLength) {
                // From \\?\C:\a\b, whose root is 7 units, the last separator is at 8 and the cut
                // leaves \\?\C:\a. From there the last one is at 6, inside the root, so the cut
                // stops at 7 and the root keeps its separator.
                const std::size_t cut = out.find_last_of(L'\\');
                out.resize(cut < rootLength ? rootLength : cut);
            }
            continue;
        }
        if (out.size() > rootLength)
            out.push_back(L'\\');
        out.append(step);
    }
}

std::wstring longForm(std::wstring_view path)
{
    if (path.size() >= 3 && isDriveLetter(path[0]) && path[1] == L':' && isSeparator(path[2])) {
        std::wstring out = L"\\\\?\\";
        out.append(path.substr(0, 2));
        out.push_back(L'\\');
        appendSteps(out, out.size(), path.substr(3));
        return out;
    }
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        // \\server\share\rest: the server and the share are the root.
        std::wstring out = L"\\\\?\\UNC\\";
        std::wstring_view rest = path.substr(2);
        for (int part = 0; part < 2; ++part) {
            std::size_t end = 0;
            while (end < rest.size() && !isSeparator(rest[end]))
                ++end;
            out.append(rest.substr(0, end));
            out.push_back(L'\\');
            // The last part may have no separator after it; removing one more unit than is left
            // would be undefined.
            rest.remove_prefix(end < rest.size() ? end + 1 : end);
        }
        appendSteps(out, out.size(), rest);
        return out;
    }
    return std::wstring(path);
}

} // namespace

std::wstring widen(std::string_view bytes)
{
    const std::u16string units = utf16FromWtf8(bytes);
    return std::wstring(units.begin(), units.end());
}

std::string narrow(std::wstring_view wide)
{
    return wtf8FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

std::wstring filePath(std::string_view path)
{
    const std::wstring wide = widen(path);
    if (wide.size() >= 4 && wide[0] == L'\\' && wide[1] == L'\\' &&
        (wide[2] == L'?' || wide[2] == L'.') && wide[3] == L'\\')
        return wide;
    if (wide.empty())
        return wide;
    const bool driveAbsolute =
        wide.size() >= 3 && isDriveLetter(wide[0]) && wide[1] == L':' && isSeparator(wide[2]);
    const bool share = wide.size() >= 2 && isSeparator(wide[0]) && isSeparator(wide[1]);
    if (driveAbsolute || share)
        return longForm(wide);
    if (wide.size() >= 2 && wide[1] == L':')
        return wide; // "C:name", relative to drive C's own current folder: left to Windows
    std::wstring current = currentFolder();
    if (current.empty())
        return wide;
    if (isSeparator(wide[0])) // "\name": from the root of the current drive
        return longForm(current.substr(0, 2) + wide);
    current.push_back(L'\\');
    return longForm(current + wide);
}

} // namespace platform::windows
