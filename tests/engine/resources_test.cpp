// The style sheet and the two icons every page folder carries, held against
// the bytes kept in tests/fixtures/res (made from the tables and checked by eye).

#include "resources/icons.h"
#include "resources/stylesheet.h"
#include "platform/string_list.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

const std::string kFixtures = ORDIVEX_FIXTURES;

std::uint32_t littleEndian(const std::string& bytes, std::size_t at, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// The pixel at column x of row y counted from the top, as 0xRRGGBB.
std::uint32_t pixel(const std::string& bmp, int x, int y)
{
    const std::size_t at = 54 + static_cast<std::size_t>((15 - y) * 48 + x * 3);
    return littleEndian(bmp, at, 3);
}

TEST(StyleSheet, Is229BytesOfNineteenCrLfLines)
{
    platform::StringList css(resources::styleSheetLines());
    EXPECT_EQ(css.count(), 19u);
    EXPECT_EQ(css.text().size(), 229u);
    EXPECT_EQ(css.text(), test_support::readFile(kFixtures + "/res/estilo.css"));
}

struct IconCase {
    const char* file;
    const std::string& (*bytes)();
    // A few pixels named by the table: column, row from the top, colour.
    std::vector<std::tuple<int, int, std::uint32_t>> pixels;
};

// Printed as its file, not as its bytes (see case_name.h).
void PrintTo(const IconCase& icon, std::ostream* out)
{
    *out << icon.file;
}

class Icon : public testing::TestWithParam<IconCase> {};

TEST_P(Icon, IsThe822ByteBitmapOfItsTable)
{
    const std::string& bmp = GetParam().bytes();
    ASSERT_EQ(bmp.size(), 822u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(littleEndian(bmp, 2, 4), 822u);  // file size
    EXPECT_EQ(littleEndian(bmp, 6, 4), 0u);    // reserved
    EXPECT_EQ(littleEndian(bmp, 10, 4), 54u);  // pixel offset
    EXPECT_EQ(littleEndian(bmp, 14, 4), 40u);  // information header size
    EXPECT_EQ(littleEndian(bmp, 18, 4), 16u);  // width
    EXPECT_EQ(littleEndian(bmp, 22, 4), 16u);  // height, bottom row first
    EXPECT_EQ(littleEndian(bmp, 26, 2), 1u);   // planes
    EXPECT_EQ(littleEndian(bmp, 28, 2), 24u);  // bits per pixel
    EXPECT_EQ(littleEndian(bmp, 30, 4), 0u);   // no compression
    EXPECT_EQ(littleEndian(bmp, 34, 4), 768u); // image size
    EXPECT_EQ(littleEndian(bmp, 38, 4), 3780u);
    EXPECT_EQ(littleEndian(bmp, 42, 4), 3780u);
    EXPECT_EQ(littleEndian(bmp, 46, 4), 0u);
    EXPECT_EQ(littleEndian(bmp, 50, 4), 0u);
    for (const auto& [x, y, colour] : GetParam().pixels)
        EXPECT_EQ(pixel(bmp, x, y), colour) << "pixel " << x << "," << y;
    EXPECT_EQ(bmp, test_support::readFile(kFixtures + "/res/" + GetParam().file));
}

INSTANTIATE_TEST_SUITE_P(
    Icons, Icon,
    testing::Values(IconCase{"ImgDir.bmp", &resources::folderIconBmp,
                             {{0, 0, 0xFFFFFF}, {3, 2, 0x9C9C00}, {8, 2, 0x000000}, {2, 3, 0x9C9C00},
                              {3, 3, 0xF7F7F7}, {4, 3, 0xFFFFCE}, {6, 3, 0xFFFF9C}, {3, 12, 0xFFCE9C},
                              {2, 4, 0xCECE63}, {15, 14, 0x000000}}},
                    IconCase{"ImgArq.bmp", &resources::fileIconBmp,
                             {{0, 0, 0xFFFFFF}, {2, 0, 0x848484}, {11, 1, 0xC6C6C6}, {14, 3, 0x000000},
                              {2, 15, 0x000000}, {15, 15, 0xFFFFFF}}}),
    [](const testing::TestParamInfo<IconCase>& info) { return info.index == 0 ? "Folder" : "File"; });

} // namespace
