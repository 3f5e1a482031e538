#pragma once
// Names as the program holds them on Windows: the file system's UTF-16 names
// in WTF-8, which is UTF-8 that also carries an unpaired surrogate (a name no
// UTF-16 check ever stopped) as its own three bytes. Every UTF-16 name maps to
// bytes and back unchanged, so a name that is not valid UTF-16 still lists, and
// its page folder and link name the same entry. Valid UTF-16 gives plain UTF-8.

#include <string>
#include <string_view>

namespace platform {

std::string wtf8FromUtf16(std::u16string_view units);
// Bytes that are neither UTF-8 nor an encoded surrogate (never made by
// wtf8FromUtf16) become U+FFFD, one per byte.
std::u16string utf16FromWtf8(std::string_view bytes);

} // namespace platform
