#pragma once
// Names are bytes, mostly UTF-8. The one reader of a UTF-8 sequence that the
// page text, the terminal and the Windows name conversion share.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class Surrogates : bool { Refused, Accepted };

// Decodes the character of two to four bytes at the start of `bytes` (not
// empty): no overlong form, nothing above U+10FFFF, and surrogates only when
// accepted (WTF-8 holds them, UTF-8 does not). Returns its length, or 0 when
// the bytes there are not one; `codePoint` receives its value.
std::size_t decodeUtf8Sequence(std::string_view bytes, std::uint32_t& codePoint,
                               Surrogates surrogates = Surrogates::Refused);

// Whether every byte of `bytes` belongs to a UTF-8 sequence (no surrogates).
bool isUtf8(std::string_view bytes);

// Appends the code point's one to four bytes (a surrogate too, as WTF-8 holds it).
void appendUtf8Sequence(std::string& out, std::uint32_t codePoint);

inline bool isUtf8Continuation(unsigned char byte)
{
    return (byte & 0xC0u) == 0x80u;
}

} // namespace platform
