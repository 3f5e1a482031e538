#pragma once
// What the fuzz targets share: a check that stops the run with the input's
// failing property named, and a reading of UTF-8 of their own, written from
// the standard's table of well-formed sequences rather than from the
// program's reader, so the two are checked against each other.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

namespace fuzz {

inline std::string_view asText(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// The length of the well-formed UTF-8 sequence at the start of `bytes`, or 0
// (Unicode, table 3-7); `codePoint` receives its value.
inline std::size_t wellFormedSequence(std::string_view bytes, std::uint32_t& codePoint)
{
    auto at = [&](std::size_t k) { return k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : 0x100u; };
    const unsigned b0 = at(0);
    auto in = [](unsigned b, unsigned low, unsigned high) { return b >= low && b <= high; };
    std::size_t length = 0;
    unsigned low1 = 0x80, high1 = 0xBF;
    if (in(b0, 0x00, 0x7F)) {
        codePoint = b0;
        return 1;
    } else if (in(b0, 0xC2, 0xDF)) {
        length = 2;
    } else if (in(b0, 0xE0, 0xEF)) {
        length = 3;
        if (b0 == 0xE0)
            low1 = 0xA0;
        if (b0 == 0xED)
            high1 = 0x9F;
    } else if (in(b0, 0xF0, 0xF4)) {
        length = 4;
        if (b0 == 0xF0)
            low1 = 0x90;
        if (b0 == 0xF4)
            high1 = 0x8F;
    } else {
        return 0;
    }
    if (!in(at(1), low1, high1))
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (!in(at(k), 0x80, 0xBF))
            return 0;
    codePoint = b0 & (length == 2 ? 0x1Fu : length == 3 ? 0x0Fu : 0x07u);
    for (std::size_t k = 1; k < length; ++k)
        codePoint = (codePoint << 6) | (at(k) & 0x3Fu);
    return length;
}

// The value of a hexadecimal digit, either case; 16 for anything else.
inline unsigned hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<unsigned>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned>(c - 'a' + 10);
    return 16;
}

// Written apart from the program's own encoder on purpose: the targets check
// the program against this.
inline void appendUtf8(std::string& out, std::uint32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

inline bool isWellFormed(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        std::uint32_t c = 0;
        const std::size_t n = wellFormedSequence(bytes.substr(i), c);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

// A name as a reader sees it on a page: its UTF-8 characters, with each byte
// that is not part of one, and each C1 control, as U+FFFD.
inline std::string shownName(std::string_view bytes)
{
    std::string shown;
    for (std::size_t i = 0; i < bytes.size();) {
        std::uint32_t c = 0;
        const std::size_t n = wellFormedSequence(bytes.substr(i), c);
        if (n == 0 || (c >= 0x80 && c <= 0x9F))
            appendUtf8(shown, 0xFFFD);
        else
            appendUtf8(shown, c);
        i += n == 0 ? 1 : n;
    }
    return shown;
}

} // namespace fuzz
