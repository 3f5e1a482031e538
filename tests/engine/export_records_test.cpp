// The export's records, byte for byte, in both formats. That a whole export
// reads back right through Python's csv and json modules is tested on a
// hostile tree (tests/cli, export_readback).

#include "engine/export_records.h"

#include "engine/Dirlist.h"
#include "engine/listing_export.h"
#include "case_name.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

using test_support::PrintTo;
using export_records::Format;

// One record and its text in both formats. Whether details holds a value also decides the layout:
// without one, the size and time columns are absent altogether, not empty.
struct RecordCase {
    const char* what;
    std::string path;
    bool folder;
    std::optional<platform::FileDetails> details; // with details when set
    std::string csv;
    std::string json;
};

const platform::FileDetails kFile{false, 1234, 1121347920}; // 2005-07-14T13:32:00Z

// The last field stays empty while the path is valid UTF-8, and holds its raw bytes in base64 when
// it is not, since the shown text can no longer give them back. In "F\xE9rias\xC2\x85" the lone E9
// becomes U+FFFD, and so does C2 85, though the same pair is kept in the row whose path is all
// valid. CSV quotes a field for a comma, a quote or a line break and doubles the quotes inside;
// JSON escapes control characters. A folder's size is dropped even when known: 4096 becomes an
// empty field or null.
const RecordCase kRecordCases[] = {
    {"plain file", "Fotos/a.jpg", false, std::nullopt, "Fotos/a.jpg,arquivo,\r\n",
     "{\"caminho\":\"Fotos/a.jpg\",\"tipo\":\"arquivo\",\"caminho_base64\":\"\"}\n"},
    {"folder", "Fotos", true, std::nullopt, "Fotos,pasta,\r\n",
     "{\"caminho\":\"Fotos\",\"tipo\":\"pasta\",\"caminho_base64\":\"\"}\n"},
    {"comma and quote are quoted", "a,b\"c", false, std::nullopt, "\"a,b\"\"c\",arquivo,\r\n",
     "{\"caminho\":\"a,b\\\"c\",\"tipo\":\"arquivo\",\"caminho_base64\":\"\"}\n"},
    {"line breaks are quoted and escaped", "a\r\nb", false, std::nullopt, "\"a\r\nb\",arquivo,\r\n",
     "{\"caminho\":\"a\\u000D\\u000Ab\",\"tipo\":\"arquivo\",\"caminho_base64\":\"\"}\n"},
    {"controls DEL and C1 escaped in JSON kept in CSV", "\x01\x7F\xC2\x85\\", false, std::nullopt,
     "\x01\x7F\xC2\x85\\,arquivo,\r\n",
     "{\"caminho\":\"\\u0001\\u007F\\u0085\\\\\",\"tipo\":\"arquivo\",\"caminho_base64\":\"\"}\n"},
    {"UTF-8 as it is", "F\xC3\xA9rias/\xF0\x9F\x93\xB7", true, std::nullopt,
     "F\xC3\xA9rias/\xF0\x9F\x93\xB7,pasta,\r\n",
     "{\"caminho\":\"F\xC3\xA9rias/\xF0\x9F\x93\xB7\",\"tipo\":\"pasta\",\"caminho_base64\":\"\"}\n"},
    {"not UTF-8 shown as the pages show it with its bytes", "F\xE9rias\xC2\x85", false, std::nullopt,
     "F\xEF\xBF\xBDrias\xEF\xBF\xBD,arquivo,RulyaWFzwoU=\r\n",
     "{\"caminho\":\"F\xEF\xBF\xBDrias\xEF\xBF\xBD\",\"tipo\":\"arquivo\",\"caminho_base64\":\"RulyaWFzwoU=\"}\n"},
    {"file with details", "a", false, kFile, "a,arquivo,1234,2005-07-14T13:32:00Z,\r\n",
     "{\"caminho\":\"a\",\"tipo\":\"arquivo\",\"tamanho\":1234,\"modificado\":\"2005-07-14T13:32:00Z\","
     "\"caminho_base64\":\"\"}\n"},
    {"folder with details has no size", "a", true, platform::FileDetails{true, 4096, 0},
     "a,pasta,,1970-01-01T00:00:00Z,\r\n",
     "{\"caminho\":\"a\",\"tipo\":\"pasta\",\"tamanho\":null,\"modificado\":\"1970-01-01T00:00:00Z\","
     "\"caminho_base64\":\"\"}\n"},
};

class Records : public testing::TestWithParam<RecordCase> {};

TEST_P(Records, AreWrittenExactly)
{
    const RecordCase& c = GetParam();
    const bool details = c.details.has_value();
    // The record points at the details inside the row, which GoogleTest keeps for the length of
    // the test; a null pointer goes with the layout without details.
    const export_records::Record record{c.path, c.folder, details ? &*c.details : nullptr};
    std::string csv;
    export_records::appendRecord(csv, Format::Csv, details, record);
    EXPECT_EQ(csv, c.csv);
    std::string json;
    export_records::appendRecord(json, Format::JsonLines, details, record);
    EXPECT_EQ(json, c.json);
}

INSTANTIATE_TEST_SUITE_P(Cases, Records, testing::ValuesIn(kRecordCases), test_support::ByDescription());

// Details were asked for, but this entry's could not be read. The columns must stay so that rows
// still line up with the header: three empty fields in CSV, and null for size and time in JSON.
TEST(Records, UnreadDetailsAreLeftEmpty)
{
    const export_records::Record record{"a", false, nullptr};
    std::string csv;
    export_records::appendHeader(csv, Format::Csv, true);
    export_records::appendRecord(csv, Format::Csv, true, record);
    EXPECT_EQ(csv, "caminho,tipo,tamanho,modificado,caminho_base64\r\na,arquivo,,,\r\n");
    std::string json;
    // JSON Lines has no header, so this call must add nothing: the expected text starts with the
    // record.
    export_records::appendHeader(json, Format::JsonLines, true);
    export_records::appendRecord(json, Format::JsonLines, true, record);
    EXPECT_EQ(json, "{\"caminho\":\"a\",\"tipo\":\"arquivo\",\"tamanho\":null,\"modificado\":null,"
                    "\"caminho_base64\":\"\"}\n");
}

TEST(Records, UtcTimes)
{
    EXPECT_EQ(export_records::utcTime(0), "1970-01-01T00:00:00Z");
    // Times before 1970 need the day rounded down. Second -1 belongs to day -1 at second 86399,
    // which is 23:59:59; rounding toward zero would give day 0 and a negative time of day.
    EXPECT_EQ(export_records::utcTime(-1), "1969-12-31T23:59:59Z");
    EXPECT_EQ(export_records::utcTime(951782400), "2000-02-29T00:00:00Z");
    // The last second of February 2100, which is not a leap year, while 2000 above is one.
    EXPECT_EQ(export_records::utcTime(4107542399), "2100-02-28T23:59:59Z");
    EXPECT_EQ(export_records::utcTime(-2208988800), "1900-01-01T00:00:00Z");
}

TEST(Records, Base64PadsEveryLength)
{
    // Lengths 0 to 4 cover each remainder of three: one byte left over gives two "=", two give
    // one, none gives no padding. The last case starts a second group, and its bytes above 7F must
    // be taken as unsigned or their sign would spill into neighbouring bits.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"\xFF\xFE\xFD\xFC", "//79/A=="}};
    for (const auto& [bytes, encoded] : cases) {
        std::string out;
        export_records::appendBase64(out, bytes);
        EXPECT_EQ(out, encoded) << bytes;
    }
}

// Pieces of one byte, so every record reaches the file as soon as it is added.
TEST(ListingExport, AnUnfinishedExportLeavesNoPartAndKeepsTheOldFile)
{
    test_support::TempTree tree;
    test_support::makeFolders(tree / "out/L");
    DirList table(tree / "src");
    // The table is filled by hand, and the source folder is never created. The ".." row must not
    // reach the export: the final text below has only a and b.
    table.add("..", DirList::kFolderMark);
    table.add("a", DirList::kFileMark);
    table.add("b", DirList::kFileMark);
    const std::string file = tree / "out/L/listagem.csv";
    // Without finish(), the export object is simply destroyed when the lambda returns, which is
    // what a run stopped by an error would do to it.
    const auto exportTable = [&](bool finish) {
        listing_export::ListingExport exported(tree / "out", "L", tree / "src", Format::Csv, false, 1);
        exported.add(table, nullptr);
        if (finish)
            exported.finish();
    };
    // Lists whatever the folder holds, so a leftover partial file shows up under any name.
    const auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(test_support::fsPath(tree / "out/L")))
            names.push_back(test_support::genericText(entry.path().filename()));
        return names;
    };

    // First with no earlier file, where nothing may remain; then over an old one, which must
    // survive untouched; and last with finish(), which alone puts the new text in its place.
    exportTable(false);
    EXPECT_TRUE(entries().empty());
    test_support::writeFile(file, "old");
    exportTable(false);
    EXPECT_EQ(test_support::readFile(file), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"listagem.csv"});
    exportTable(true);
    EXPECT_EQ(test_support::readFile(file), "caminho,tipo,caminho_base64\r\na,arquivo,\r\nb,arquivo,\r\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"listagem.csv"});
}

} // namespace
