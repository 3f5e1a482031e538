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
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[k]);
        if (!isUtf8Continuation(next))
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF)
        return 0;
    if (surrogates == Surrogates::Refused && codePoint >= 0xD800 && codePoint <= 0xDFFF)
        return 0;
    return length;
}

} // namespace platform
