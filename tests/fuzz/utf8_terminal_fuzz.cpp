// The UTF-8 reader against the standard's table, and a name shown on a
// terminal: nothing that steers the terminal gets through, what is shown is
// UTF-8, every escape stands for the bytes it replaces, and the progress
// line's cut never splits a character.

#include "cli/terminal_text.h"
#include "platform/utf8.h"
#include "fuzz_check.h"

namespace {

// Reads the terminal text back into the bytes it shows: \xHH is a byte,
// \u00HH a C1 control as UTF-8. A backslash of the name stands for itself.
std::string readBack(std::string_view shown, std::string_view original)
{
    std::string bytes;
    std::size_t i = 0;
    while (i < shown.size()) {
        // A backslash the name itself holds is copied as it is: it is told
        // apart by the original bytes at that point.
        if (shown[i] == '\\' && bytes.size() < original.size() && original[bytes.size()] != '\\' &&
            i + 1 < shown.size()) {
            if (shown[i + 1] == 'x') {
                FUZZ_CHECK(i + 4 <= shown.size());
                bytes.push_back(static_cast<char>(fuzz::hexValue(shown[i + 2]) * 16 + fuzz::hexValue(shown[i + 3])));
                i += 4;
                continue;
            }
            FUZZ_CHECK(shown.substr(i, 4) == "\\u00" && i + 6 <= shown.size());
            fuzz::appendUtf8(bytes, fuzz::hexValue(shown[i + 4]) * 16 + fuzz::hexValue(shown[i + 5]));
            i += 6;
            continue;
        }
        bytes.push_back(shown[i]);
        ++i;
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::asText(data, size);

    if (!bytes.empty() && static_cast<unsigned char>(bytes[0]) >= 0x80) {
        for (auto surrogates : {platform::Surrogates::Refused, platform::Surrogates::Accepted}) {
            std::uint32_t got = 0;
            const std::size_t length = platform::decodeUtf8Sequence(bytes, got, surrogates);
            std::uint32_t expected = 0;
            std::size_t expectedLength = fuzz::wellFormedSequence(bytes, expected);
            if (expectedLength == 0 && surrogates == platform::Surrogates::Accepted && bytes.size() >= 3 &&
                static_cast<unsigned char>(bytes[0]) == 0xED && (static_cast<unsigned char>(bytes[1]) & 0xE0) == 0xA0 &&
                platform::isUtf8Continuation(static_cast<unsigned char>(bytes[2]))) {
                expectedLength = 3; // a surrogate, as WTF-8 holds it
                expected = 0xD000u | ((static_cast<unsigned char>(bytes[1]) & 0x3Fu) << 6) |
                           (static_cast<unsigned char>(bytes[2]) & 0x3Fu);
            }
            FUZZ_CHECK(length == (expectedLength > 1 ? expectedLength : 0));
            if (length != 0)
                FUZZ_CHECK(got == expected);
        }
    }

    const std::string shown = cli::terminalText(bytes);
    FUZZ_CHECK(fuzz::isWellFormed(shown));
    for (std::size_t i = 0; i < shown.size();) {
        std::uint32_t c = 0;
        const std::size_t n = fuzz::wellFormedSequence(std::string_view(shown).substr(i), c);
        FUZZ_CHECK(c >= 0x20 && c != 0x7F && !(c >= 0x80 && c <= 0x9F));
        i += n;
    }
    FUZZ_CHECK(readBack(shown, bytes) == bytes);

    for (std::size_t characters : {std::size_t{0}, std::size_t{1}, std::size_t{7}, bytes.size()}) {
        const std::size_t tail = cli::tailOfCharacters(bytes, characters);
        FUZZ_CHECK(tail <= bytes.size());
        const std::string_view kept = bytes.substr(bytes.size() - tail);
        FUZZ_CHECK(kept.empty() || !platform::isUtf8Continuation(static_cast<unsigned char>(kept[0])));
        FUZZ_CHECK(cli::characterCount(kept) <= characters);
    }
    return 0;
}
