/*
 * Turns UTF-8 sequences into code points and back. The decoder takes the length, the smallest
 * value allowed and the first bits from the lead byte, adds six bits for each continuation byte,
 * then checks the range. isUtf8 steps over ASCII itself and hands longer sequences to the decoder,
 * surrogates refused; appendUtf8Sequence encodes without checking its value.
 */
#include "platform/utf8.h"

namespace platform {

std::size_t decodeUtf8Sequence(std::string_view bytes, std::uint32_t& codePoint, Surrogates surrogates)
{
    const auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length;
    std::uint32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
        codePoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
        codePoint = lead & 0x07u;
    } else {
        // Also the answer for an ASCII byte, so callers handle bytes below 0x80 first. C0 and C1
        // could only begin overlong forms, and F5 upwards only values above U+10FFFF.
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    // E2 82 AC: the lead leaves 2, then 0x82 makes it 0x82, then 0xAC makes it 0x20AC.
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[k]);
        if (!isUtf8Continuation(next))
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    // The lead byte alone does not settle the range: E0 80 80 decodes to 0, below 0x800, and F4 90
    // 80 80 to 0x110000. On such a failure codePoint has already been overwritten.
    if (codePoint < minimum || codePoint > 0x10FFFF)
        return 0;
    if (surrogates == Surrogates::Refused && codePoint >= 0xD800 && codePoint <= 0xDFFF)
        return 0;
    return length;
}

bool isUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        std::uint32_t codePoint = 0;
        const std::size_t length = decodeUtf8Sequence(bytes.substr(i), codePoint);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

void appendUtf8Sequence(std::string& out, std::uint32_t codePoint)
{
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

} // namespace platform
