// The search data read back as data: what the writer writes reads back call
// for call, whatever the names; anything else is refused. And the listing's
// record, written and read.

#include "engine/listing_record.h"
#include "engine/search_data.h"
#include "case_name.h"

#include <gtest/gtest.h>

namespace {

// The calls read, one line each, as the test writes them back.
class Lines final : public search_data::Sink {
public:
    // The line puts the link last, so the space inside "sub/x%25 y+z/Lista.html" needs no quoting:
    // the comparison below is against the whole line.
    void folder(std::int64_t id, std::string&& path, std::string&& url) override
    {
        calls.push_back("pasta " + std::to_string(id) + " " + path + " " + url);
    }
    // Names go in brackets, so a search for "[plain]" matches a whole name and not part of a
    // longer one. Each pair follows as index:own, where the index counts within this call's names,
    // not within the whole folder.
    void items(std::int64_t folder, std::vector<std::string>&& names,
               std::vector<std::pair<std::uint32_t, std::int64_t>>&& subFolders) override
    {
        std::string call = "itens " + std::to_string(folder);
        for (const std::string& name : names)
            call += " [" + name + "]";
        for (const auto& [index, own] : subFolders)
            call += " " + std::to_string(index) + ":" + std::to_string(own);
        calls.push_back(call);
    }
    // Kept in the order the reader made the calls, across all the pieces given to it.
    std::vector<std::string> calls;
};

TEST(SearchData, WhatTheWriterWritesReadsBackCallForCall)
{
    const std::vector<std::string> names = {"plain", "say \"hi\" \\", "</script>&", "line\nbreak",
                                            "F\xC3\xA9rias", "\xF0\x9F\x98\x80", "\xE2\x80\xAE" "cod.exe"};
    // The callback drops the piece number it is given and relies on the order of arrival: the
    // piece at index 0 is read back later as number 1.
    std::vector<std::string> pieces;
    // Pieces of a few bytes: every folder's entries cut across several.
    search_data::Writer writer([&](std::size_t, const std::string& bytes) { pieces.push_back(bytes); }, 40);
    // The space and the plus sign in the link must come back unchanged and %25 must stay %25, so
    // neither side may encode or decode the link on the way.
    writer.folder(0, "/src/sub", "sub/x%25 y+z/Lista.html");
    for (const std::string& name : names)
        writer.item(name, false);
    writer.endFolder();
    writer.folder(1, "/src", "Lista.html");
    // This entry names folder 0 as its own page. Folder 0 was written first, and has to be: the
    // reader refuses an entry whose page is not defined yet.
    writer.item("x%", true, 0);
    writer.item("other", true, -1);
    writer.endFolder();
    writer.finish();
    // Without this check the test could pass with everything in one piece and never try a folder
    // whose entries are cut.
    ASSERT_GT(pieces.size(), 3u);
    // One seal for each piece, holding its size in bytes and a digest of 64 characters.
    ASSERT_EQ(writer.seals().size(), pieces.size());
    EXPECT_EQ(writer.seals()[0].size, pieces[0].size());
    EXPECT_EQ(writer.seals()[0].digest.size(), 64u);

    search_data::Reader reader;
    Lines read;
    std::string error;
    // One reader takes all the pieces, numbered from 1, because folder definitions must carry
    // over: an entry in a late piece may belong to a folder defined in an earlier one.
    for (std::size_t n = 1; n <= pieces.size(); ++n)
        ASSERT_TRUE(reader.read(pieces[n - 1], n, read, error)) << error << "\n" << pieces[n - 1];
    std::vector<std::string> entries;
    std::vector<std::string> folders;
    // How many item calls there are depends on where the pieces were cut, so only the folder calls
    // are compared as an exact list. The item calls are joined and searched name by name.
    for (const std::string& call : read.calls)
        (call.starts_with("pasta") ? folders : entries).push_back(call);
    EXPECT_EQ(folders, (std::vector<std::string>{"pasta 0 /src/sub sub/x%25 y+z/Lista.html", "pasta 1 /src Lista.html"}));
    std::string all;
    for (const std::string& call : entries)
        all += call + "\n";
    for (const std::string& name : names)
        EXPECT_NE(all.find("[" + name + "]"), std::string::npos) << name;
    // The pair follows "[x%]" directly, so "x%" is the last name of its call and "other" came in a
    // later one. The brackets also show that no name stands before it, which makes its index 0;
    // the second 0 is the folder's ID.
    EXPECT_NE(all.find("itens 1 [x%] 0:0"), std::string::npos) << all;
    EXPECT_EQ(reader.folders(), 2);
}

// A piece that must be refused when it is the first one a new reader sees.
struct Refused {
    const char* what;
    const char* piece;
};

// Where the end call is not what is being tested, the piece closes properly with fim(1) and a
// newline, so that a missing end is not the reason for the refusal. Folder IDs count from 0, which
// is why a first folder numbered 1 is out of order.
const Refused kRefused[] = {
    {"empty", ""},
    {"no end call", "ordivexBusca.pasta(0,\"/s\",\"Lista.html\");\n"},
    {"text after the end", "ordivexBusca.fim(1);\nalert(1);\n"},
    {"code between the calls", "alert(1);\nordivexBusca.fim(1);\n"},
    {"another piece's number", "ordivexBusca.fim(2);\n"},
    {"a folder out of order", "ordivexBusca.pasta(1,\"/s\",\"Lista.html\");\nordivexBusca.fim(1);\n"},
    {"entries of no folder", "ordivexBusca.itens(0,[\"a\"],[]);\nordivexBusca.fim(1);\n"},
    {"a link elsewhere", "ordivexBusca.pasta(0,\"/s\",\"javascript:alert(1)\");\nordivexBusca.fim(1);\n"},
    {"a link up", "ordivexBusca.pasta(0,\"/s\",\"sub/../../Lista.html\");\nordivexBusca.fim(1);\n"},
    {"a link with a bare %", "ordivexBusca.pasta(0,\"/s\",\"sub/100%/Lista.html\");\nordivexBusca.fim(1);\n"},
    {"a link with a query", "ordivexBusca.pasta(0,\"/s\",\"sub/a?b/Lista.html\");\nordivexBusca.fim(1);\n"},
    {"a link with a scheme", "ordivexBusca.pasta(0,\"/s\",\"http://x/Lista.html\");\nordivexBusca.fim(1);\n"},
    {"a string left open", "ordivexBusca.pasta(0,\"/s,\"Lista.html\");\nordivexBusca.fim(1);\n"},
    {"a string closed by an escape", "ordivexBusca.pasta(0,\"/s\\\",\"Lista.html\");\nordivexBusca.fim(1);\n"},
    {"markup in a string", "ordivexBusca.pasta(0,\"</script>\",\"Lista.html\");\nordivexBusca.fim(1);\n"},
    {"a lone surrogate", "ordivexBusca.pasta(0,\"\\uD800\",\"Lista.html\");\nordivexBusca.fim(1);\n"},
    {"an escape the writer never writes", "ordivexBusca.pasta(0,\"\\x41\",\"Lista.html\");\nordivexBusca.fim(1);\n"},
    {"a plain letter escaped", "ordivexBusca.pasta(0,\"\\u0041\",\"Lista.html\");\nordivexBusca.fim(1);\n"},
    {"a quote escaped as a number", "ordivexBusca.pasta(0,\"\\u0022\",\"Lista.html\");\nordivexBusca.fim(1);\n"},
    {"a C1 control the pages never show", "ordivexBusca.pasta(0,\"\\u0085\",\"Lista.html\");\nordivexBusca.fim(1);\n"},
    {"an own page not yet defined",
     "ordivexBusca.pasta(0,\"/s\",\"Lista.html\");\nordivexBusca.itens(0,[\"a\"],[0,0]);\nordivexBusca.fim(1);\n"},
    {"a folder index past the names",
     "ordivexBusca.pasta(0,\"/s\",\"Lista.html\");\nordivexBusca.itens(0,[\"a\"],[1,-1]);\nordivexBusca.fim(1);\n"},
    {"an empty name", "ordivexBusca.pasta(0,\"/s\",\"Lista.html\");\nordivexBusca.itens(0,[\"\"],[]);\nordivexBusca.fim(1);\n"},
    {"a number too long", "ordivexBusca.pasta(0000000000000000001,\"/s\",\"Lista.html\");\nordivexBusca.fim(1);\n"},
    {"a line end missing", "ordivexBusca.fim(1);"},
};

class RefusedPiece : public testing::TestWithParam<Refused> {};

TEST_P(RefusedPiece, IsNotTakenAsData)
{
    // A new reader for each case, so that piece 1 and folder 0 are what it expects next and no
    // earlier refusal can affect the result.
    search_data::Reader reader;
    Lines read;
    std::string error;
    EXPECT_FALSE(reader.read(GetParam().piece, 1, read, error));
    // A refusal must also say why; returning false with an empty message fails.
    EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedPiece, testing::ValuesIn(kRefused), test_support::ByDescription());

TEST(SearchData, APlaceholderInAValueIsNeverFilledIn)
{
    // The text is filled in one pass. {{A}} becomes "{{B}}", which is not looked at again, and the
    // "{" ending the value of {{B}} does not join what follows into a new mark. The "{{" at the
    // end opens no known name and stays as it is.
    EXPECT_EQ(search_data::fillIn("<p>{{A}}|{{B}}|{{C}}</p>{{", {{"{{A}}", "{{B}}"}, {"{{B}}", "b{"}, {"{{C}}", "{{A}}"}}),
              "<p>{{B}}|b{|{{A}}</p>{{");
}

TEST(ListingRecord, ReadsBackWhatItWrote)
{
    listing_record::Record record;
    // The quotes check that a name holding the usual string delimiters survives being written and
    // parsed.
    record.name = "Fotos \"2005\"";
    record.source = "/media/disco";
    record.separator = "/";
    record.date = "2026-12-25 10:32";
    record.folders = 12;
    record.files = 345;
    record.totalBytes = 123456789;
    record.volume = {"FOTOS_2005", "71194873-5bde-4ca1-b510-d835fb3e587a", "ext4", 8357888, 4096, {}};
    // Two pieces with different sizes and digests, so that a swapped order or a mixed-up pair
    // would show in the comparison.
    record.pieces = {{2097152, std::string(64, 'a')}, {17, std::string(64, '0')}};
    listing_record::Record read;
    std::string error;
    ASSERT_TRUE(listing_record::parse(listing_record::format(record), read, error)) << error;
    EXPECT_EQ(read, record);

    // What the system could not tell stays unknown.
    record.totalBytes.reset();
    // The record read above is used again as the target and still holds the first total and
    // volume. Parsing must therefore clear what the text leaves unknown, or the comparison below
    // fails.
    record.volume = {};
    ASSERT_TRUE(listing_record::parse(listing_record::format(record), read, error)) << error;
    EXPECT_EQ(read, record);

    // Each spoiled text is the valid one with a single change: a piece line whose digest is made
    // of "g", which is no hexadecimal digit, an unknown line, the last byte cut off, or an "x"
    // before the start.
    const std::string written = listing_record::format(record);
    for (const std::string& spoiled :
         {written + "peca 1 " + std::string(64, 'g') + "\n", written + "extra\n",
          written.substr(0, written.size() - 1), std::string("x") + written}) {
        EXPECT_FALSE(listing_record::parse(spoiled, read, error)) << spoiled;
    }
}

} // namespace
