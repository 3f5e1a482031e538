/*
 * Uppercases a WTF-8 name by way of UTF-16 and the system's invariant-locale mapping, so the
 * result does not change with the user's language settings.
 */
#include "platform/upper_case.h"

#include "platform/wtf8.h"

#include <windows.h>

namespace platform {

std::string upperCase(std::string_view name)
{
    std::u16string units = utf16FromWtf8(name);
    if (units.empty())
        return {};
    std::u16string upper(units.size(), u'\0');
    const int length = ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE,
                                       reinterpret_cast<LPCWSTR>(units.data()), static_cast<int>(units.size()),
                                       reinterpret_cast<LPWSTR>(upper.data()), static_cast<int>(upper.size()),
                                       nullptr, nullptr, 0);
    // A failed mapping gives the name back as it came, not an empty string.
    if (length <= 0)
        return std::string(name);
    upper.resize(static_cast<std::size_t>(length));
    return wtf8FromUtf16(upper);
}

} // namespace platform
