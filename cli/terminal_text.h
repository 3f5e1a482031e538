#pragma once
// Names shown on a terminal: control characters (C0, DEL, C1) and bytes that
// are not UTF-8 are written as visible escapes, so no name can steer the
// terminal; everything else is shown as it is.

#include <cstddef>
#include <string>
#include <string_view>

namespace cli {

// \x1B for a control byte or a byte that is not part of a UTF-8 character,
// \u009B for a C1 control written as UTF-8.
std::string terminalText(std::string_view bytes);

// The length of the end of `text` that holds at most `characters` whole UTF-8
// characters (a cut there never splits one).
std::size_t tailOfCharacters(std::string_view text, std::size_t characters);

// How many characters `text` holds, counting each byte that starts one.
std::size_t characterCount(std::string_view text);

} // namespace cli
