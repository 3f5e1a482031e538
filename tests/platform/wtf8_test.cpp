// Names between the file system's UTF-16 and the program's bytes: valid text
// is plain UTF-8, and every UTF-16 name, valid or not, comes back unchanged.

#include "platform/wtf8.h"

#include "case_name.h"

#include <gtest/gtest.h>

namespace {

struct Name {
    const char* what;
    std::u16string units;
    std::string bytes;
};

class Wtf8 : public testing::TestWithParam<Name> {};

TEST_P(Wtf8, MapsBothWaysUnchanged)
{
    EXPECT_EQ(platform::wtf8FromUtf16(GetParam().units), GetParam().bytes);
    EXPECT_EQ(platform::utf16FromWtf8(GetParam().bytes), GetParam().units);
}

const Name kNames[] = {
    {"empty", u"", ""},
    {"ASCII", u"Fotos 2005.txt", "Fotos 2005.txt"},
    {"accented Latin", u"F\u00e9rias a\u00e7\u00e3o", "F\xC3\xA9rias a\xC3\xA7\xC3\xA3o"},
    {"CJK", u"\u65e5\u672c", "\xE6\x97\xA5\xE6\x9C\xAC"},
    {"a pair of surrogates is one character", u"\U0001F600", "\xF0\x9F\x98\x80"},
    {"a lone high surrogate keeps its three bytes", std::u16string(u"a") + char16_t(0xD83D) + u"b",
     "a\xED\xA0\xBD" "b"},
    {"a lone low surrogate keeps its three bytes", std::u16string(1, char16_t(0xDE00)), "\xED\xB8\x80"},
    {"low before high is two lone surrogates",
     std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, "\xED\xB8\x80\xED\xA0\xBD"},
};

INSTANTIATE_TEST_SUITE_P(Names, Wtf8, testing::ValuesIn(kNames), test_support::ByDescription());

TEST(Wtf8Bytes, ThatNoNameGivesBecomeOneReplacementEach)
{
    EXPECT_EQ(platform::utf16FromWtf8("caf\xE9"), u"caf\uFFFD");
    EXPECT_EQ(platform::utf16FromWtf8("\xC0\xAF"), u"\uFFFD\uFFFD"); // an overlong "/"
    EXPECT_EQ(platform::utf16FromWtf8("\xE6\x97"), u"\uFFFD\uFFFD"); // cut short
    EXPECT_EQ(platform::utf16FromWtf8("\xF4\x90\x80\x80"), u"\uFFFD\uFFFD\uFFFD\uFFFD"); // past U+10FFFF
}

} // namespace
