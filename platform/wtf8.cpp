/*
 * Converts names between UTF-16 and WTF-8, one code point at a time. Towards bytes, a high
 * surrogate followed by a low one is joined into one code point, and an unpaired one is encoded by
 * itself. Towards UTF-16, ASCII bytes are copied directly and longer sequences are decoded with
 * surrogates accepted, which is what lets an unpaired one come back.
 */
#include "platform/wtf8.h"

#include "platform/utf8.h"

#include <cstdint>

namespace platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool isHighSurrogate(std::uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(std::uint32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

void appendUnits(std::u16string& out, std::uint32_t code)
{
    if (code < 0x10000) {
        out.push_back(static_cast<char16_t>(code));
    } else {
        // U+1F600 leaves 0xF600: the upper bits, 0x3D, give 0xD83D and the lower ten, 0x200, give
        // 0xDE00.
        code -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    }
}


} // namespace

std::string wtf8FromUtf16(std::u16string_view units)
{
    std::string out;
    // Three bytes per unit is the most needed: a surrogate pair takes four bytes for its two
    // units.
    out.reserve(units.size() * 3);
    for (std::size_t i = 0; i < units.size(); ++i) {
        std::uint32_t code = units[i];
        if (isHighSurrogate(code) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00u);
            ++i;
        }
        appendUtf8Sequence(out, code);
    }
    return out;
}

std::u16string utf16FromWtf8(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            out.push_back(byte);
            ++i;
            continue;
        }
        std::uint32_t code = 0;
        const std::size_t length = decodeUtf8Sequence(bytes.substr(i), code, Surrogates::Accepted);
        // Only one byte is skipped, so decoding picks up again at the next byte that starts a
        // sequence.
        if (length == 0) {
            out.push_back(kReplacement);
            ++i;
        } else {
            appendUnits(out, code);
            i += length;
        }
    }
    return out;
}

} // namespace platform
