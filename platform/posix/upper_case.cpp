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
    static const locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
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
        appendUtf8Sequence(upper, mapped >= 0x80 ? mapped : codePoint);
        at += length;
    }
    return upper;
}

} // namespace platform
