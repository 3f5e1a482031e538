// How names are written into a page's text and into its links.

#include "engine/page_text.h"
#include "case_name.h"

#include <gtest/gtest.h>

namespace {

using test_support::PrintTo;

// One raw name with both of its written forms. The two differ because text is read by the HTML
// parser alone, while a link is read first as HTML and then as a URL.
struct EscapeCase {
    const char* what;
    std::string raw;
    std::string text; // as written in the page text
    std::string link; // as written inside href='...'
};

class Escapes : public testing::TestWithParam<EscapeCase> {};

// The function appends to what it is given, so each test starts from an empty string.
TEST_P(Escapes, PageText)
{
    std::string out;
    page_text::appendText(out, GetParam().raw);
    EXPECT_EQ(out, GetParam().text) << GetParam().what;
}

// Both layers show in one result: "#" becomes "%23" for the URL, while a quote becomes "&#39;" so
// that it cannot end the href='...' attribute.
TEST_P(Escapes, Link)
{
    std::string out;
    page_text::appendLinkPart(out, GetParam().raw);
    EXPECT_EQ(out, GetParam().link) << GetParam().what;
}

// Text writes a valid sequence as its code point: C3 A9 gives 3 * 64 + 41 = 233, so "&#233;".
// Bytes that form no valid character give one "&#65533;" each, so ED A0 80 gives three, whereas a
// C1 control is valid UTF-8 and gives one for its two bytes. Links keep the bytes themselves,
// valid or not: E9 alone stays "%E9", so the link still names the same folder.
const EscapeCase kEscapeCases[] = {
    {"plain ASCII byte for byte", "Fotos 2005 (copy)_~!$,;=@[]{}^`|", "Fotos 2005 (copy)_~!$,;=@[]{}^`|",
     "Fotos 2005 (copy)_~!$,;=@[]{}^`|"},
    {"the five HTML specials", "a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d&quot;e&#39;f", "a&amp;b&lt;c&gt;d&quot;e&#39;f"},
    {"URL specials only in links", "C# 100% what?", "C# 100% what?", "C%23 100%25 what%3F"},
    {"backslash only in links", "a\\b", "a\\b", "a%5Cb"},
    {"control bytes and DEL only in links", std::string("a\tb\x01\x7F", 5), std::string("a\tb\x01\x7F", 5),
     "a%09b%01%7F"},
    {"two-byte UTF-8", "F\xC3\xA9rias", "F&#233;rias", "F%C3%A9rias"},
    {"three-byte UTF-8", "\xE6\x97\xA5\xE6\x9C\xAC", "&#26085;&#26412;", "%E6%97%A5%E6%9C%AC"},
    {"four-byte UTF-8", "\xF0\x9F\x98\x80", "&#128512;", "%F0%9F%98%80"},
    {"C1 controls as one replacement each", "a\xC2\x80\xC2\x9B\xC2\x9Fz", "a&#65533;&#65533;&#65533;z",
     "a%C2%80%C2%9B%C2%9Fz"},
    {"first character past the C1 controls", "\xC2\xA0", "&#160;", "%C2%A0"},
    {"Latin-1 byte is not UTF-8", "F\xE9rias", "F&#65533;rias", "F%E9rias"},
    {"lone continuation byte", "a\x80z", "a&#65533;z", "a%80z"},
    {"truncated sequence at the end", "a\xE6\x97", "a&#65533;&#65533;", "a%E6%97"},
    {"overlong form is rejected", "\xC0\xAF", "&#65533;&#65533;", "%C0%AF"},
    {"surrogate half is rejected", "\xED\xA0\x80", "&#65533;&#65533;&#65533;", "%ED%A0%80"},
    {"above U+10FFFF is rejected", "\xF4\x90\x80\x80", "&#65533;&#65533;&#65533;&#65533;", "%F4%90%80%80"},
    {"highest code point", "\xF4\x8F\xBF\xBF", "&#1114111;", "%F4%8F%BF%BF"},
    {"markup stays text", "<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;",
     "&lt;script&gt;alert(1)&lt;/script&gt;"},
    {"attribute breakout stays inside", "' onmouseover='x", "&#39; onmouseover=&#39;x", "&#39; onmouseover=&#39;x"},
    {"empty", "", "", ""},
};

// Each row runs through both tests above, so a new row needs its text and its link form.
INSTANTIATE_TEST_SUITE_P(Cases, Escapes, testing::ValuesIn(kEscapeCases), test_support::ByDescription());

} // namespace
