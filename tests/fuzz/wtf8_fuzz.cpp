// Names between UTF-16 and WTF-8, both ways. Every UTF-16 name (the input's
// bytes taken in pairs) comes back unchanged, and is plain UTF-8 when it is
// valid UTF-16. Any bytes (the input as a name held by the program) give a
// UTF-16 name whose WTF-8 form then stays as it is.

#include "platform/wtf8.h"
#include "fuzz_check.h"

namespace {

bool isValidUtf16(std::u16string_view units)
{
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 == units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)
                return false;
            ++i;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::u16string units;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    const std::string held = platform::wtf8FromUtf16(units);
    FUZZ_CHECK(platform::utf16FromWtf8(held) == units);
    if (isValidUtf16(units))
        FUZZ_CHECK(fuzz::isWellFormed(held));

    const std::string_view bytes = fuzz::asText(data, size);
    const std::u16string name = platform::utf16FromWtf8(bytes);
    const std::string again = platform::wtf8FromUtf16(name);
    FUZZ_CHECK(platform::utf16FromWtf8(again) == name);
    if (fuzz::isWellFormed(bytes))
        FUZZ_CHECK(again == bytes);
    return 0;
}
