/*
 * Converts between WTF-8 and Windows' UTF-16 by way of the platform layer's char16_t functions.
 */
#include "win32/wide_text.h"

#include "platform/wtf8.h"

namespace win32 {

// narrow() reinterprets wchar_t data as char16_t, which needs equal sizes.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

std::wstring wide(std::string_view text)
{
    const std::u16string units = platform::utf16FromWtf8(text);
    return std::wstring(units.begin(), units.end());
}

std::string narrow(std::wstring_view text)
{
    return platform::wtf8FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

} // namespace win32
