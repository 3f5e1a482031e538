// A name written into a page, as text and as a link. Read back with a strict
// reader of exactly the forms the writer may use (the five references and
// decimal ones; %XX), the text is the name as a reader should see it and the
// link is the name's bytes, unchanged. Nothing of either can end the element
// or the quoted attribute, or change what the URL means.

#include "engine/page_text.h"
#include "fuzz_check.h"

#include <optional>

namespace {

// The text a browser reads from page text, or nothing when the writer used
// a form it should not have.
std::optional<std::string> readText(std::string_view page)
{
    std::string text;
    for (std::size_t i = 0; i < page.size();) {
        const auto byte = static_cast<unsigned char>(page[i]);
        if (byte >= 0x80 || byte == '<' || byte == '>' || byte == '"' || byte == '\'')
            return std::nullopt;
        if (byte != '&') {
            text.push_back(page[i++]);
            continue;
        }
        const std::size_t end = page.find(';', i);
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string_view reference = page.substr(i, end + 1 - i);
        i = end + 1;
        if (reference == "&amp;")
            text.push_back('&');
        else if (reference == "&lt;")
            text.push_back('<');
        else if (reference == "&gt;")
            text.push_back('>');
        else if (reference == "&quot;")
            text.push_back('"');
        else if (reference == "&#39;")
            text.push_back('\'');
        else if (reference.size() > 3 && reference[1] == '#' && reference[2] != '0' && reference.size() <= 10) {
            std::uint32_t value = 0;
            for (char digit : reference.substr(2, reference.size() - 3)) {
                if (digit < '0' || digit > '9')
                    return std::nullopt;
                value = value * 10 + static_cast<std::uint32_t>(digit - '0');
            }
            // Below 0x80 the writer copies bytes; surrogates and C1 controls
            // (read as Windows-1252 letters) must never be referred to.
            if (value < 0x80 || (value >= 0x80 && value <= 0x9F) || (value >= 0xD800 && value <= 0xDFFF) ||
                value > 0x10FFFF)
                return std::nullopt;
            fuzz::appendUtf8(text, value);
        } else {
            return std::nullopt;
        }
    }
    return text;
}

// The bytes a link names, read as a browser reads the attribute and then the
// URL path; nothing when a byte there would end the attribute or change the
// URL's meaning.
std::optional<std::string> readLink(std::string_view attribute)
{
    const std::optional<std::string> url = readText(attribute);
    if (!url)
        return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < url->size();) {
        const auto byte = static_cast<unsigned char>((*url)[i]);
        if (byte < 0x20 || byte >= 0x7F || byte == '#' || byte == '?' || byte == '\\')
            return std::nullopt;
        if (byte != '%') {
            bytes.push_back((*url)[i++]);
            continue;
        }
        if (i + 3 > url->size() || fuzz::hexValue((*url)[i + 1]) > 15 || fuzz::hexValue((*url)[i + 2]) > 15)
            return std::nullopt;
        bytes.push_back(static_cast<char>(fuzz::hexValue((*url)[i + 1]) * 16 + fuzz::hexValue((*url)[i + 2])));
        i += 3;
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view name = fuzz::asText(data, size);

    std::string text;
    page_text::appendText(text, name);
    const std::optional<std::string> read = readText(text);
    FUZZ_CHECK(read.has_value());
    FUZZ_CHECK(*read == fuzz::shownName(name));

    std::string link;
    page_text::appendLinkPart(link, name);
    const std::optional<std::string> linked = readLink(link);
    FUZZ_CHECK(linked.has_value());
    FUZZ_CHECK(*linked == name);

    std::string url;
    page_text::appendUrlPart(url, name);
    for (char c : url)
        FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F);
    std::string asAttribute;
    page_text::appendText(asAttribute, url);
    FUZZ_CHECK(readLink(asAttribute) == std::optional<std::string>(name));
    return 0;
}
