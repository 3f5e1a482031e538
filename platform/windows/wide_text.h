#pragma once
// Between the program's names (WTF-8, see platform/wtf8.h) and the wide
// strings of the Windows API, and the form of a path the file calls take.

#include <string>
#include <string_view>

namespace platform::windows {

std::wstring widen(std::string_view bytes);
std::string narrow(std::wstring_view wide);

// The path for CreateFileW and its kin. An absolute path ("C:\...", or
// "\\server\share\..." for a share) gets the long form ("\\?\C:\...",
// "\\?\UNC\server\share\..."), which lifts the 260-character limit and keeps
// names ending in a dot or a space as they are; the long form takes no "."
// or ".." and no empty step, so those are resolved here, as Windows would:
// "C:\\Fotos" (a drive root joined with a name) is C:\Fotos, and "a\.." is
// a's parent. A relative path is made absolute against the current folder
// first. A path already in a device form ("\\?\", "\\.\") is left alone.
std::wstring filePath(std::string_view path);

} // namespace platform::windows
