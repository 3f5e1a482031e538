#pragma once
// The pages hold names and paths as the engine does, in UTF-8 (WTF-8 for a
// name that is not valid UTF-16); Windows takes and gives UTF-16.

#include <string>
#include <string_view>

namespace win32 {

std::wstring wide(std::string_view text);
std::string narrow(std::wstring_view text);

} // namespace win32
