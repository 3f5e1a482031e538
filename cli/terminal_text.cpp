#include "cli/terminal_text.h"

#include <cstdint>

namespace cli {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0u) == 0x80u;
}

// The length of the well-formed UTF-8 character of two to four bytes at the
// start of `bytes`, or 0; `codePoint` receives its value.
std::size_t utf8Length(std::string_view bytes, std::uint32_t& codePoint)
{
    const auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length;
    std::uint32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, codePoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, codePoint = lead & 0x07u;
    } else {
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[k]);
        if (!isContinuation(next))
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

void appendByteEscape(std::string& out, unsigned char byte)
{
    out += "\\x";
    out.push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 0x0Fu]);
}

} // namespace

std::string terminalText(std::string_view bytes)
{
    std::string shown;
    shown.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F)
                appendByteEscape(shown, byte);
            else
                shown.push_back(static_cast<char>(byte));
            ++i;
            continue;
        }
        std::uint32_t codePoint = 0;
        const std::size_t length = utf8Length(bytes.substr(i), codePoint);
        if (length == 0) {
            appendByteEscape(shown, byte);
            ++i;
        } else if (codePoint <= 0x9F) {
            shown += "\\u00";
            shown.push_back(kHex[codePoint >> 4]);
            shown.push_back(kHex[codePoint & 0x0Fu]);
            i += length;
        } else {
            shown.append(bytes.substr(i, length));
            i += length;
        }
    }
    return shown;
}

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (char c : text)
        if (!isContinuation(static_cast<unsigned char>(c)))
            ++count;
    return count;
}

std::size_t tailOfCharacters(std::string_view text, std::size_t characters)
{
    std::size_t start = text.size();
    while (start > 0 && characters > 0) {
        --start;
        if (!isContinuation(static_cast<unsigned char>(text[start])))
            --characters;
    }
    // Continuation bytes left at the cut belong to a character not taken.
    while (start < text.size() && isContinuation(static_cast<unsigned char>(text[start])))
        ++start;
    return text.size() - start;
}

} // namespace cli
