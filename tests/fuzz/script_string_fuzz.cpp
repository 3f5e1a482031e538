// A name in the search data, as a script string: read back as a script (and
// JSON) reads it, it is the name as the pages show it; it holds only ASCII
// (so no line separator, which ended a string before ES2019) and nothing
// that ends the string or the script element around it.

#include "engine/search_index.h"
#include "fuzz_check.h"

#include <optional>

namespace {

// The string's value as UTF-8, or nothing when it is not a string of the
// forms a script and JSON both read the same way: "...", with \" \\ and \uXXXX
// (pairs of surrogates, never one alone).
std::optional<std::string> readString(std::string_view script)
{
    if (script.size() < 2 || script.front() != '"' || script.back() != '"')
        return std::nullopt;
    script = script.substr(1, script.size() - 2);
    std::u32string characters;
    std::uint32_t pendingHigh = 0;
    for (std::size_t i = 0; i < script.size();) {
        const auto byte = static_cast<unsigned char>(script[i]);
        if (byte < 0x20 || byte >= 0x7F || byte == '"' || byte == '<' || byte == '>' || byte == '&')
            return std::nullopt;
        std::uint32_t unit = byte;
        if (byte == '\\') {
            if (i + 1 == script.size())
                return std::nullopt;
            const char next = script[i + 1];
            if (next == '"' || next == '\\') {
                unit = static_cast<unsigned char>(next);
                i += 2;
            } else if (next == 'u' && i + 6 <= script.size()) {
                unit = 0;
                for (std::size_t k = 2; k < 6; ++k) {
                    const unsigned digit = fuzz::hexValue(script[i + k]);
                    if (digit > 15)
                        return std::nullopt;
                    unit = unit * 16 + digit;
                }
                i += 6;
            } else {
                return std::nullopt;
            }
        } else {
            ++i;
        }
        if (pendingHigh != 0) {
            if (unit < 0xDC00 || unit > 0xDFFF)
                return std::nullopt;
            characters.push_back(0x10000 + ((pendingHigh - 0xD800) << 10) + (unit - 0xDC00));
            pendingHigh = 0;
        } else if (unit >= 0xD800 && unit <= 0xDBFF) {
            pendingHigh = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return std::nullopt;
        } else {
            characters.push_back(unit);
        }
    }
    if (pendingHigh != 0)
        return std::nullopt;
    std::string text;
    for (char32_t c : characters)
        fuzz::appendUtf8(text, c);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view name = fuzz::asText(data, size);
    std::string script;
    search_index::appendScriptString(script, name);
    const std::optional<std::string> read = readString(script);
    FUZZ_CHECK(read.has_value());
    FUZZ_CHECK(*read == fuzz::shownName(name));
    return 0;
}
