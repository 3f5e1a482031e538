/*
 * Turns two character drawings into complete 24-bit BMP files in memory. encodeBmp writes the
 * headers, then looks up each character's colour in the palette that belongs to the drawing. The
 * two public functions encode on their first call and afterwards return a reference to the same
 * string.
 */
#include "resources/icons.h"

#include <array>
#include <cstdint>
#include <map>
#include <string_view>

namespace resources {
namespace {

// A new side must keep three times its value a multiple of 4, since encodeBmp writes no row
// padding: 16 gives 48 bytes, while 15 would give 45.
constexpr int kSide = 16;

using Rows = std::array<std::string_view, kSide>; // top row first, one character a pixel
using Palette = std::map<char, std::uint32_t>;    // 0xRRGGBB

// A closed yellow folder with a drop shadow.
constexpr Rows kFolderRows = {
    "................",
    "................",
    "...ccccc#.......",
    "..cfeeaac#......",
    ".cbbbbbbbcccccc.",
    ".ceeeeeeeeeeeab#",
    ".ceaaaaaaaaaadb#",
    ".ceaaaaaaadadab#",
    ".ceaaaaaaaadadb#",
    ".ceaaaaadadadab#",
    ".ceaaaaaadadadb#",
    ".ceaaadadadaddb#",
    ".cedadadadadddb#",
    ".cbbbbbbbbbbbbb#",
    "..##############",
    "................",
};

// A blank sheet with its upper right corner folded.
constexpr Rows kFileRows = {
    "..aaaaaaaaaa....",
    "..a........ba...",
    "..a........b.a..",
    "..a........####.",
    "..a..........b#.",
    "..a..........b#.",
    "..a..........b#.",
    "..a..........b#.",
    "..a..........b#.",
    "..a..........b#.",
    "..a..........b#.",
    "..a..........b#.",
    "..a..........b#.",
    "..a..........b#.",
    "..abbbbbbbbbbb#.",
    "..#############.",
};

const Palette& folderPalette()
{
    // '.' is plain white, as 24-bit pixels carry no transparency.
    static const Palette palette = {
        {'.', 0xFFFFFF}, {'#', 0x000000}, {'a', 0xFFFF9C}, {'b', 0xCECE63},
        {'c', 0x9C9C00}, {'d', 0xFFCE9C}, {'e', 0xFFFFCE}, {'f', 0xF7F7F7},
    };
    return palette;
}

const Palette& filePalette()
{
    static const Palette palette = {
        {'.', 0xFFFFFF}, {'#', 0x000000}, {'a', 0x848484}, {'b', 0xC6C6C6},
    };
    return palette;
}

void putLittleEndian(std::string& out, std::uint32_t value, int bytes)
{
    // Lowest byte first: the file size 822 is 0x336 and goes out in four bytes as 36 03 00 00.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

std::string encodeBmp(const Rows& rows, const Palette& palette)
{
    constexpr std::uint32_t kHeaderBytes = 14 + 40;
    constexpr std::uint32_t kImageBytes = kSide * kSide * 3; // 48-byte rows need no padding
    constexpr std::uint32_t kPixelsPerMetre = 3780;

    std::string bmp;
    bmp.reserve(kHeaderBytes + kImageBytes);
    // File header.
    bmp.append("BM");
    putLittleEndian(bmp, kHeaderBytes + kImageBytes, 4);
    putLittleEndian(bmp, 0, 4);
    // Offset of the pixels: they follow the two headers directly, at byte 54, with no colour table
    // between.
    putLittleEndian(bmp, kHeaderBytes, 4);
    // Information header.
    putLittleEndian(bmp, 40, 4);
    putLittleEndian(bmp, kSide, 4);
    putLittleEndian(bmp, kSide, 4); // positive: bottom row first
    // One colour plane, then 24 bits a pixel, each in a two-byte field.
    putLittleEndian(bmp, 1, 2);
    putLittleEndian(bmp, 24, 2);
    putLittleEndian(bmp, 0, 4); // no compression
    putLittleEndian(bmp, kImageBytes, 4);
    putLittleEndian(bmp, kPixelsPerMetre, 4);
    putLittleEndian(bmp, kPixelsPerMetre, 4);
    // Zero colours used and zero important ones, as there is no table to count.
    putLittleEndian(bmp, 0, 4);
    putLittleEndian(bmp, 0, 4);
    // Pixels, bottom row first, blue green red.
    for (int row = kSide - 1; row >= 0; --row) {
        // Runs over the row's own length, so each row must hold exactly kSide characters for the
        // data to match the sizes already written in the headers.
        for (char pixel : rows[static_cast<std::size_t>(row)]) {
            // at() throws std::out_of_range for a character the palette lacks, so a new character
            // in a drawing needs its entry there. The folder's 'a', 0xFFFF9C, is written as 9C FF
            // FF.
            std::uint32_t rgb = palette.at(pixel);
            bmp.push_back(static_cast<char>(rgb & 0xFFu));
            bmp.push_back(static_cast<char>((rgb >> 8) & 0xFFu));
            bmp.push_back(static_cast<char>((rgb >> 16) & 0xFFu));
        }
    }
    return bmp;
}

} // namespace

const std::string& folderIconBmp()
{
    static const std::string bmp = encodeBmp(kFolderRows, folderPalette());
    return bmp;
}

const std::string& fileIconBmp()
{
    static const std::string bmp = encodeBmp(kFileRows, filePalette());
    return bmp;
}

} // namespace resources
