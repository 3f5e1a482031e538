#pragma once
// The pages hold names and paths as the engine does (WTF-8, see
// platform/wtf8.h); Windows takes and gives UTF-16. The platform layer's
// conversion, under the names the pages use.

#include "platform/windows/wide_text.h"

namespace win32 {

inline std::wstring wide(std::string_view text)
{
    return platform::windows::widen(text);
}

inline std::string narrow(std::wstring_view text)
{
    return platform::windows::narrow(text);
}

} // namespace win32
