/*
 * Escapes text for a terminal and measures UTF-8 text. The escaping decides ASCII bytes singly and
 * passes the rest to the decoder, moving on by at least one byte each time. The two measuring
 * functions share one rule, that every byte except a continuation byte starts a character, so they
 * count code points, not screen columns.
 */
#include "cli/terminal_text.h"

#include "platform/utf8.h"

#include <cstdint>

namespace cli {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";


void appendByteEscape(std::string& out, unsigned char byte)
{
    out += "\\x";
    // High half first: 0x1B gives 1, then B.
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
        const std::size_t length = platform::decodeUtf8Sequence(bytes.substr(i), codePoint);
        if (length == 0) {
            // Only this byte is skipped, so a valid character right after it is still recognised.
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
        if (!platform::isUtf8Continuation(static_cast<unsigned char>(c)))
            ++count;
    return count;
}

std::size_t tailOfCharacters(std::string_view text, std::size_t characters)
{
    // Walks back from the end, counting down at each starting byte: for "aé" and one character it
    // passes the continuation byte, stops at the starting byte and returns 2.
    std::size_t start = text.size();
    while (start > 0 && characters > 0) {
        --start;
        if (!platform::isUtf8Continuation(static_cast<unsigned char>(text[start])))
            --characters;
    }
    // Continuation bytes left at the cut belong to a character not taken.
    while (start < text.size() && platform::isUtf8Continuation(static_cast<unsigned char>(text[start])))
        ++start;
    return text.size() - start;
}

} // namespace cli
