/*
 * Escapes raw name bytes for page text, link attributes and script data, appending to the caller's
 * string. Page text is scanned through a table that lets plain runs be copied whole, and the rest
 * is decoded as UTF-8. The two URL writers go byte by byte through one shared test and differ only
 * in the HTML specials.
 */
#include "engine/page_text.h"

#include "platform/utf8.h"

#include <array>
#include <cstdint>

namespace page_text {
namespace {

// The reference for one of the five HTML specials, or empty.
std::string_view htmlSpecial(unsigned char byte)
{
    switch (byte) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&#39;";
    default:
        return {};
    }
}

void appendDecimal(std::string& out, std::uint32_t value)
{
    // Ten digits hold the largest 32-bit value, 4294967295. They are stored lowest first and read
    // back in reverse: 233 is kept as 3, 3, 2.
    std::array<char, 10> digits{};
    std::size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0)
        out.push_back(digits[--n]);
}

void appendCharacterReference(std::string& out, std::uint32_t codePoint)
{
    out.append("&#");
    appendDecimal(out, codePoint);
    out.push_back(';');
}

constexpr std::uint32_t kReplacementCharacter = 0xFFFD;

// The bytes that end a run of page text copied unchanged: the five specials and
// every byte from 0x80 up. A table, because names are scanned byte by byte.
constexpr std::array<bool, 256> kEndsPlainRun = [] {
    std::array<bool, 256> table{};
    // The counter is wider than a byte, since an unsigned char would wrap before reaching 256 and
    // never end the loop.
    for (std::size_t byte = 0x80; byte < table.size(); ++byte)
        table[byte] = true;
    for (unsigned char special : {'&', '<', '>', '"', '\''})
        table[special] = true;
    return table;
}();

// The quotes, "&", "<" and ">" pass this test, so a caller writing into an attribute must replace
// them itself. "/" and the space pass too.
bool changesUrlMeaning(unsigned char byte)
{
    return byte < 0x20 || byte >= 0x7F || byte == '#' || byte == '%' || byte == '?' ||
           byte == '\\';
}

void appendPercentEscape(std::string& out, unsigned char byte)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    out.push_back('%');
    out.push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 0x0Fu]);
}

} // namespace

bool isC1Control(std::uint32_t codePoint)
{
    return codePoint >= 0x80 && codePoint <= 0x9F;
}

void appendText(std::string& out, std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Runs of plain ASCII are copied whole: the common case for file names.
        std::size_t plain = i;
        // The cast keeps the index in 0 to 255; where char is signed, a byte from 0x80 up would
        // index before the table.
        while (plain < bytes.size() && !kEndsPlainRun[static_cast<unsigned char>(bytes[plain])])
            ++plain;
        out.append(bytes.substr(i, plain - i));
        i = plain;
        if (i == bytes.size())
            break;

        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            out.append(htmlSpecial(byte));
            ++i;
            continue;
        }
        std::uint32_t codePoint = 0;
        const std::size_t length = platform::decodeUtf8Sequence(bytes.substr(i), codePoint);
        // C1 controls too: HTML reads &#128; to &#159; as Windows-1252 letters.
        if (length == 0 || isC1Control(codePoint)) {
            appendCharacterReference(out, kReplacementCharacter);
            // A malformed byte is passed alone, so a good character after it is still read; a C1
            // control is passed whole, so C2 85 gives one replacement, not two.
            i += length == 0 ? 1 : length;
        } else {
            appendCharacterReference(out, codePoint);
            i += length;
        }
    }
}

void appendUrlPart(std::string& out, std::string_view bytes)
{
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (changesUrlMeaning(byte))
            appendPercentEscape(out, byte);
        else
            out.push_back(c);
    }
}

void appendLinkPart(std::string& out, std::string_view bytes)
{
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Each input byte is escaped once, by one branch: "A&B#1" becomes "A&amp;B%231".
        if (changesUrlMeaning(byte)) {
            appendPercentEscape(out, byte);
        } else if (std::string_view special = htmlSpecial(byte); !special.empty()) {
            out.append(special);
        } else {
            out.push_back(c);
        }
    }
}

} // namespace page_text
