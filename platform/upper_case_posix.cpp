/*
 * Upper-cases a name in one pass: ASCII letters by arithmetic, longer UTF-8 sequences decoded,
 * mapped through the C library's table and encoded again. Bytes that do not decode are copied one
 * at a time. The case table comes from a locale shared by all calls; without it, characters beyond
 * ASCII stay as they are.
 */
#include "platform/upper_case.h"

#include "platform/utf8.h"

#include <locale.h>
#include <wctype.h>

#include <cstdint>

namespace platform {
namespace {

// The C library's Unicode case table, whatever locale the program runs in.
locale_t unicodeLocale()
{
    // Created once, on the first call, and kept until the process ends. A failed creation is kept
    // too, as null, and is not tried again.
    static const locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

void appendUtf8(std::string& out, std::uint32_t codePoint)
{
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        // U+00C9 becomes C3 89: 0xC9 >> 6 is 3, and its low six bits are 9.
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

} // namespace

std::string upperCase(std::string_view name)
{
    std::string upper;
    upper.reserve(name.size());
    const locale_t locale = unicodeLocale();
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<unsigned char>(name[at]);
        if (byte < 0x80) {
            upper.push_back(byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : name[at]);
            ++at;
            continue;
        }
        std::uint32_t codePoint = 0;
        const std::size_t length = decodeUtf8Sequence(name.substr(at), codePoint);
        // Only the one byte is passed over, so a well-formed sequence right after it is still
        // mapped.
        if (length == 0) {
            upper.push_back(name[at]);
            ++at;
            continue;
        }
        const auto mapped = locale != static_cast<locale_t>(nullptr)
                                ? static_cast<std::uint32_t>(::towupper_l(static_cast<wint_t>(codePoint), locale))
                                : codePoint;
        // Only a mapping that stays outside ASCII: the tables never fold a
        // letter such as U+0131 onto plain "I".
        appendUtf8(upper, mapped >= 0x80 ? mapped : codePoint);
        // Steps by the bytes read, not by those written: the upper case may encode to a different
        // length.
        at += length;
    }
    return upper;
}

} // namespace platform
