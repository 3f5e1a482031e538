#pragma once
// How names and paths are written into a page.
//
// Page text: the five HTML specials become character references; a well-formed
// UTF-8 character of two or more bytes becomes a decimal character reference, so
// a page without a character-set declaration reads right in any browser; a C1
// control (U+0080 to U+009F) and any other byte from 0x80 up become &#65533;.
// ASCII is written byte for byte.
//
// Links: every byte that would change what the URL means (controls, DEL, "#",
// "%", "?", "\" and all bytes from 0x80 up) becomes %XX; the HTML specials
// become character references, so the quoted attribute stays whole.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace page_text {

void appendText(std::string& out, std::string_view bytes);
void appendLinkPart(std::string& out, std::string_view bytes);
// The same %XX escape without the character references: a URL part for
// places that are not HTML attributes (script data).
void appendUrlPart(std::string& out, std::string_view bytes);

// U+0080 to U+009F, which text shows as the replacement character: HTML reads
// them as Windows-1252 letters.
bool isC1Control(std::uint32_t codePoint);

} // namespace page_text
