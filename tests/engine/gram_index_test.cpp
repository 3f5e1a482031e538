// The index of folded names: names folded as the page folds them, each gram's
// places coded as the page decodes them, and the names the engine does not
// fold left to the page. That the page reads it back is tested in the browser.

#include "engine/gram_index.h"
#include "engine/name_fold.h"
#include "engine/search_data.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The page's reading of a gram's places.
std::vector<std::uint64_t> decode(std::string_view text)
{
    std::vector<std::uint64_t> places;
    std::uint64_t value = 0, number = 0;
    for (const char c : text) {
        const std::size_t digit = gram_index::kDigits.find(c);
        EXPECT_NE(digit, std::string_view::npos) << c;
        if (digit >= gram_index::kBase) {
            number = number * gram_index::kBase + (digit - gram_index::kBase);
        } else {
            value += number * gram_index::kBase + digit;
            places.push_back(value);
            number = 0;
        }
    }
    return places;
}

TEST(NameFold, FoldsAsThePageDoesOrLeavesTheNameToIt)
{
    const struct {
        const char* name;
        const char16_t* folded; // nullptr: left to the page
    } cases[] = {
        {"F\xC3\xA9rias 2005.JPG", u"ferias 2005.jpg"},
        {"S\xC3\xA3o Jo\xC3\xA3o", u"sao joao"},
        {"e\xCC\x81" "cole", u"ecole"},                // a mark written apart
        {"\xC4\xB0stanbul", u"istanbul"},              // İ: lower case, then its dot dropped
        {"Stra\xC3\x9F" "e \xC3\x86", u"stra\u00DF" "e \u00E6"},
        {"\xD0\x99\xD0\xBE\xD0\xB4", u"\u0438\u043E\u0434"}, // Йод: its breve dropped
        {"caf\xE9", u"caf\uFFFD"},                     // not UTF-8: as the pages show it
        {"a\xC2\x85" "b", u"a\uFFFD" "b"},             // a C1 control likewise
        {"\xCE\xA9mega", nullptr},                     // Greek: left to the page
        {"x\xE2\x80\xA8y", nullptr},
        {"\xF0\x9F\x98\x80", nullptr},
    };
    for (const auto& c : cases) {
        std::u16string folded;
        EXPECT_EQ(name_fold::fold(c.name, folded), c.folded != nullptr) << c.name;
        if (c.folded != nullptr) {
            EXPECT_EQ(folded, std::u16string(c.folded)) << c.name;
        }
    }
    std::u16string folded;
    EXPECT_TRUE(name_fold::fold(std::string(name_fold::kMaxFolded, 'a'), folded));
    EXPECT_FALSE(name_fold::fold(std::string(name_fold::kMaxFolded + 1, 'a'), folded));
}

TEST(GramIndex, NumbersReadBackInDigitsAScriptStringHoldsPlain)
{
    for (const std::uint64_t value : {0ull, 1ull, 31ull, 32ull, 1023ull, 1024ull, 2559999999ull, 1ull << 52}) {
        std::string text;
        gram_index::appendNumber(text, value);
        EXPECT_EQ(decode(text), std::vector<std::uint64_t>{value}) << text;
        std::string written;
        search_data::appendScriptString(written, text);
        EXPECT_EQ(written, "\"" + text + "\""); // nothing escaped
    }
}

TEST(GramIndex, EachGramListsItsPlacesAndTheOtherNamesAreLeftToThePage)
{
    gram_index::Builder builder;
    builder.add(0, "F\xC3\xA9rias");
    builder.add(1, "\xCE\xA9mega");
    builder.add(2, "ferias ferias");
    builder.add(5, "AB");
    std::map<std::size_t, std::string> pieces;
    const unsigned bits = builder.write([&](std::size_t n, const std::string& bytes) { pieces[n] = bytes; });
    EXPECT_EQ(bits, 0u); // a small index is one piece
    ASSERT_EQ(pieces.size(), 1u);
    const std::string& piece = pieces[1];
    EXPECT_TRUE(piece.starts_with("ordivexBusca.indice(0,[\"fer\",\"")) << piece;
    EXPECT_TRUE(piece.ends_with("\"]);\n")) << piece;
    // "fer" at 0 of entry 0, at 0 and 7 of entry 2.
    const std::size_t at = piece.find("\"fer\",\"") + 7;
    EXPECT_EQ(decode(piece.substr(at, piece.find('"', at) - at)),
              (std::vector<std::uint64_t>{0, 2 * 256, 2 * 256 + 7}));
    EXPECT_NE(piece.find("\"s f\""), std::string::npos) << piece;
    EXPECT_EQ(piece.find("\"ab"), std::string::npos) << piece; // shorter than a gram
    EXPECT_EQ(decode(builder.loose()), std::vector<std::uint64_t>{1});

    // The page hashes a gram to its bucket alike: the same bits of the same
    // multiplication.
    const char16_t gram[] = u"fer";
    EXPECT_EQ(gram_index::bucketOf(gram, 0), 0u);
    EXPECT_LT(gram_index::bucketOf(gram, 12), 4096u);
    EXPECT_EQ(gram_index::bucketOf(gram, 12) >> 4, gram_index::bucketOf(gram, 8));
}

} // namespace
