/*
 * Turns listing entries into CSV or JSON Lines text, appended to a string the caller owns. A
 * header comes first, for CSV only, then one record per entry, and both need the same `details`
 * flag or the columns stop matching. A path that is not UTF-8 goes out twice, once in a readable
 * form with replacement characters and once as base64 of its exact bytes. No state is kept between
 * calls.
 */
#include "engine/export_records.h"

#include "engine/page_text.h"
#include "platform/utf8.h"

#include <array>
#include <cstdio>

namespace export_records {
namespace {

constexpr std::string_view kFolderKind = "pasta";
constexpr std::string_view kFileKind = "arquivo";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// A path that is not UTF-8 as the pages show it.
std::string shownPath(std::string_view path)
{
    std::string out;
    out.reserve(path.size() + 8);
    for (std::size_t i = 0; i < path.size();) {
        const auto byte = static_cast<unsigned char>(path[i]);
        if (byte < 0x80) {
            out.push_back(static_cast<char>(byte));
            ++i;
            continue;
        }
        std::uint32_t codePoint = 0;
        const std::size_t length = platform::decodeUtf8Sequence(path.substr(i), codePoint);
        // An invalid byte is replaced and skipped alone, so "a", 0xFF, "b" keeps both letters
        // around one U+FFFD. A C1 control decodes properly, so it is replaced once and skipped by
        // its whole length.
        if (length == 0 || page_text::isC1Control(codePoint))
            out.append(kReplacement);
        else
            out.append(path.substr(i, length));
        i += length == 0 ? 1 : length;
    }
    return out;
}

// Quotes the field only when it holds a comma, a quote or a line break, and doubles inner quotes:
// a"b,c becomes "a""b,c".
void appendCsvField(std::string& out, std::string_view field)
{
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(field);
        return;
    }
    out.push_back('"');
    for (const char c : field) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

// A JSON string of UTF-8 text: controls, DEL and the C1 controls as \u00XX.
void appendJsonString(std::string& out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Takes values up to 0xFF only, since value >> 4 indexes the sixteen hex digits.
    const auto escape = [&out](unsigned value) {
        out.append("\\u00");
        out.push_back(kHex[value >> 4]);
        out.push_back(kHex[value & 0x0Fu]);
    };
    out.push_back('"');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '"' || byte == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(byte));
        } else if (byte < 0x20 || byte == 0x7F) {
            escape(byte);
        } else if (byte == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            escape(static_cast<unsigned char>(text[++i])); // U+0080 to U+009F
        } else {
            out.push_back(static_cast<char>(byte));
        }
    }
    out.push_back('"');
}

// The width is a minimum: 7 at width 2 gives "07", and a longer value is not cut.
void appendDigits(std::string& out, std::int64_t value, int width)
{
    std::array<char, 32> text{};
    const int length = std::snprintf(text.data(), text.size(), "%0*lld", width,
                                     static_cast<long long>(value));
    out.append(text.data(), static_cast<std::size_t>(length));
}

} // namespace

std::string_view fileName(Format format)
{
    return format == Format::Csv ? "listagem.csv" : "listagem.jsonl";
}

void appendHeader(std::string& out, Format format, bool details)
{
    if (format == Format::Csv)
        out.append(details ? "caminho,tipo,tamanho,modificado,caminho_base64\r\n"
                           : "caminho,tipo,caminho_base64\r\n");
}

void appendRecord(std::string& out, Format format, bool details, const Record& record)
{
    // Most paths are UTF-8 and go out as they are, without a copy.
    const bool utf8 = platform::isUtf8(record.path);
    std::string shownCopy;
    if (!utf8)
        shownCopy = shownPath(record.path);
    // May point into shownCopy, which therefore has to live until the record is written.
    const std::string_view shown = utf8 ? record.path : std::string_view(shownCopy);
    const std::string_view kind = record.folder ? kFolderKind : kFileKind;
    // A folder has a date but no size, so its size is left empty in CSV and null in JSON.
    const bool sized = details && record.details != nullptr && !record.folder;
    const bool dated = details && record.details != nullptr;

    if (format == Format::Csv) {
        appendCsvField(out, shown);
        out.push_back(',');
        out.append(kind);
        if (details) {
            out.push_back(',');
            if (sized)
                out.append(std::to_string(record.details->size));
            // The commas are written even when the values are missing, so each row keeps the
            // header's column count.
            out.push_back(',');
            if (dated)
                out.append(utcTime(record.details->modified));
        }
        out.push_back(',');
        if (!utf8)
            appendBase64(out, record.path); // base64 needs no quotes
        out.append("\r\n");
        return;
    }
    out.append("{\"caminho\":");
    appendJsonString(out, shown);
    out.append(",\"tipo\":\"").append(kind).push_back('"');
    if (details) {
        out.append(",\"tamanho\":");
        out.append(sized ? std::to_string(record.details->size) : "null");
        out.append(",\"modificado\":");
        if (dated)
            out.append("\"").append(utcTime(record.details->modified)).push_back('"');
        else
            out.append("null");
    }
    // The key is present in each record; an empty string means "caminho" already holds the path's
    // exact text.
    out.append(",\"caminho_base64\":\"");
    if (!utf8)
        appendBase64(out, record.path);
    out.append("\"}\n");
}

std::string utcTime(std::int64_t secondsSinceEpoch)
{
    // Days and seconds of the day, then the proleptic Gregorian date of the
    // day (the civil-from-days reckoning in eras of 400 years).
    std::int64_t days = secondsSinceEpoch / 86400;
    std::int64_t second = secondsSinceEpoch % 86400;
    // Division truncates towards zero, so times before 1970 need moving back a day: -1 gives day 0
    // and second -1, corrected to day -1 and second 86399, which is 1969-12-31T23:59:59Z.
    if (second < 0) {
        second += 86400;
        --days;
    }
    // Counts days from 0000-03-01. Years that start in March have the leap day last, so it does
    // not shift the months before it.
    const std::int64_t z = days + 719468;
    // Rounds down for negative days too: z = -1 gives era -1 and day 146096 of it.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t dayOfEra = z - era * 146097;
    // Takes out the leap days before dividing, so day 1460, a 29 February, still falls in year 3
    // and not year 4.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0, and each five from there span 153 days. For 1970-01-01,
    // dayOfYear is 306, which gives shifted 10, day 1 and month 1.
    const std::int64_t shifted = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    const std::int64_t month = shifted < 10 ? shifted + 3 : shifted - 9;
    // January and February belong to the March-based year before, hence the added one: 369 + 1600
    // + 1 is 1970.
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    std::string text;
    appendDigits(text, year, 4);
    text.push_back('-');
    appendDigits(text, month, 2);
    text.push_back('-');
    appendDigits(text, day, 2);
    text.push_back('T');
    appendDigits(text, second / 3600, 2);
    text.push_back(':');
    appendDigits(text, second / 60 % 60, 2);
    text.push_back(':');
    appendDigits(text, second % 60, 2);
    text.push_back('Z');
    return text;
}

void appendBase64(std::string& out, std::string_view bytes)
{
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The casts through unsigned char keep bytes from 0x80 up from being sign-extended over
        // the rest of the group.
        const std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                                    static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                                    static_cast<unsigned char>(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6)
            out.push_back(kAlphabet[(group >> shift) & 0x3Fu]);
    }
    if (i == bytes.size())
        return;
    // One or two bytes are left, padded with zero bits: a single 0xFF becomes "/w==", while two
    // bytes give three characters and one "=".
    std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (i + 1 < bytes.size())
        group |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    out.push_back(kAlphabet[group >> 18]);
    out.push_back(kAlphabet[(group >> 12) & 0x3Fu]);
    out.push_back(i + 1 < bytes.size() ? kAlphabet[(group >> 6) & 0x3Fu] : '=');
    out.push_back('=');
}

} // namespace export_records
