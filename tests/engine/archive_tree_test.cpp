// Archives as trees: one table of archives made by the tools a user has
// (tests/fixtures/archives/make-archives), each read as the walk reads it,
// through the folder that holds it.

#include "engine/Dirlist.h"
#include "engine/archive_reader.h"
#include "engine/archive_tree.h"
#include "case_name.h"
#include "platform/folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

using archive_tree::Read;

namespace {

// Made by the test run's make_archives step.
const std::string kArchives = ORDIVEX_ARCHIVES;

Read readArchive(const std::string& name, archive_tree::ReadProgress* progress = nullptr)
{
    const platform::Folder folder = platform::Folder::open(kArchives);
    return archive_tree::read(folder, name, progress);
}

// The tree as lines, depth first in page order: "d PATH" or "f PATH SIZE"
// (links too), a "*" after the ones that carry a date.
void dumpInto(const archive_tree::Tree& tree, archive_tree::NodeId folder, const std::string& above,
              std::ostringstream& out)
{
    for (const archive_tree::NodeId entry : tree.entries(folder)) {
        const std::string path = above + std::string(tree.name(entry));
        const auto details = tree.details(entry);
        if (tree.isFolder(entry)) {
            out << "d " << path << (details ? " *" : "") << "\n";
            dumpInto(tree, entry, path + "/", out);
        } else {
            out << "f " << path;
            if (details)
                out << " " << details->size << " *";
            out << "\n";
        }
    }
}

std::string dump(const archive_tree::Tree& tree)
{
    std::ostringstream out;
    dumpInto(tree, archive_tree::Tree::kRoot, "", out);
    return out.str();
}

// Every format holds the same tree.
const std::string kTree = "d Fotos *\n"
                          "d Fotos/2005 *\n"
                          "f Fotos/2005/férias.txt 8 *\n"
                          "f Fotos/capa.txt 3 *\n"
                          "d Música *\n"
                          "f Música/canção.txt 11 *\n"
                          "f vazio.txt 0 *\n";

struct ArchiveCase {
    const char* what;
    const char* file;
    Read::Verdict verdict;
    std::string tree; // when listed
};
using test_support::PrintTo;

class ReadAs : public testing::TestWithParam<ArchiveCase> {};

TEST_P(ReadAs, ListsOrRefusesAsTheFormatSays)
{
    const ArchiveCase& c = GetParam();
    const Read read = readArchive(c.file);
    ASSERT_EQ(static_cast<int>(read.verdict), static_cast<int>(c.verdict)) << read.reason;
    if (c.verdict == Read::Verdict::Listed) {
        EXPECT_EQ(dump(read.tree), c.tree);
    }
    if (c.verdict == Read::Verdict::Unreadable) {
        EXPECT_FALSE(read.reason.empty());
    } else {
        EXPECT_TRUE(read.reason.empty()) << read.reason;
    }
}

// Steps that go nowhere are dropped, so nothing lands outside the archive's
// own tree; folders only the paths imply have no date; the same file twice is
// listed twice.
const std::string kHostile = "d a\n"
                             "f a/b.txt 1 *\n"
                             "f a/c.txt 1 *\n"
                             "d abs\n"
                             "f abs/olá.txt 1 *\n"
                             "d etc\n"
                             "f etc/passwd 1 *\n"
                             "f dup.txt 1 *\n"
                             "f dup.txt 1 *\n";

INSTANTIATE_TEST_SUITE_P(
    Formats, ReadAs,
    testing::Values(
        ArchiveCase{"zip", "tree.zip", Read::Verdict::Listed, kTree},
        ArchiveCase{"zip behind a program", "prepended.zip", Read::Verdict::Listed, kTree},
        ArchiveCase{"tar", "tree.tar", Read::Verdict::Listed, kTree},
        ArchiveCase{"tar gz", "tree.tar.gz", Read::Verdict::Listed, kTree},
        ArchiveCase{"tar bz2", "tree.tar.bz2", Read::Verdict::Listed, kTree},
        ArchiveCase{"tar xz", "tree.tar.xz", Read::Verdict::Listed, kTree},
        ArchiveCase{"tar zst", "tree.tar.zst", Read::Verdict::Listed, kTree},
        ArchiveCase{"7z", "tree.7z", Read::Verdict::Listed, kTree},
        ArchiveCase{"cpio", "tree.cpio", Read::Verdict::Listed, kTree},
        ArchiveCase{"iso", "tree.iso", Read::Verdict::Listed, kTree},
        ArchiveCase{"zip hostile names", "hostile.zip", Read::Verdict::Listed, kHostile},
        // A link is listed as the entry it is, never followed.
        ArchiveCase{"tar hostile names", "hostile.tar", Read::Verdict::Listed, kHostile + "f link 0 *\n"},
        ArchiveCase{"zip names without the UTF-8 flag", "codepage.zip", Read::Verdict::Listed,
                    "f DOS_çé.txt 0 *\n"
                    "f UTF8_é.txt 0 *\n"},
        // Only the content is encrypted: the names are there to list.
        ArchiveCase{"zip with encrypted content", "encrypted-content.zip", Read::Verdict::Listed,
                    "d Fotos *\n"
                    "d Fotos/2005 *\n"
                    "f Fotos/2005/férias.txt 8 *\n"
                    "f Fotos/capa.txt 3 *\n"},
        ArchiveCase{"nested archive is a file", "nested.tar", Read::Verdict::Listed, "f tree.zip 756 *\n"},
        ArchiveCase{"damaged zip", "damaged.zip", Read::Verdict::Unreadable, ""},
        ArchiveCase{"truncated zip", "truncated.zip", Read::Verdict::Unreadable, ""},
        ArchiveCase{"truncated tar gz", "truncated.tar.gz", Read::Verdict::Unreadable, ""},
        ArchiveCase{"truncated 7z", "truncated.7z", Read::Verdict::Unreadable, ""},
        ArchiveCase{"7z with encrypted headers", "encrypted.7z", Read::Verdict::Unreadable, ""},
        ArchiveCase{"empty file", "empty.zip", Read::Verdict::NotArchive, ""},
        ArchiveCase{"text", "notes.txt", Read::Verdict::NotArchive, ""},
        ArchiveCase{"compressed text", "notes.txt.gz", Read::Verdict::NotArchive, ""},
        ArchiveCase{"archive name on text", "fake.zip", Read::Verdict::NotArchive, ""},
        ArchiveCase{"weak compressed signature", "looks-compressed.bin", Read::Verdict::NotArchive, ""},
        ArchiveCase{"missing file", "absent.zip", Read::Verdict::NotArchive, ""}),
    test_support::ByDescription{});

// How much this process has read from files so far.
std::uint64_t bytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return 0;
}

TEST(ArchiveRead, ABombCostsOnlyItsHeaders)
{
    const std::uint64_t before = bytesRead();
    const Read read = readArchive("bomb.zip");
    const std::uint64_t read_ = bytesRead() - before;
    ASSERT_EQ(static_cast<int>(read.verdict), static_cast<int>(Read::Verdict::Listed)) << read.reason;
    EXPECT_EQ(dump(read.tree), "f zeros 1073741824 *\n");
    // The packed gigabyte is about 1 MiB; its headers and the formats' tests
    // of the file's first bytes are a small part of that.
    EXPECT_LT(read_, 256u * 1024) << read_;
}

class CountedProgress : public archive_tree::ReadProgress {
public:
    void entriesRead(std::uint64_t count) override { counts.push_back(count); }
    std::vector<std::uint64_t> counts;
};

TEST(ArchiveRead, ManyEntriesAllPlacedWithProgressOnTheWay)
{
    CountedProgress progress;
    const Read read = readArchive("many.zip", &progress);
    ASSERT_EQ(static_cast<int>(read.verdict), static_cast<int>(Read::Verdict::Listed)) << read.reason;
    EXPECT_EQ(read.tree.size(), 100000u + 100u);
    const auto& top = read.tree.entries(archive_tree::Tree::kRoot);
    ASSERT_EQ(top.size(), 100u);
    EXPECT_EQ(read.tree.name(top.front()), "d00");
    EXPECT_EQ(read.tree.entries(top.front()).size(), 1000u);
    ASSERT_EQ(progress.counts.size(), 100000 / archive_tree::kProgressEvery);
    EXPECT_EQ(progress.counts.front(), archive_tree::kProgressEvery);
}

TEST(ZipNames, CodePage437WhereTheBytesAreNotUtf8)
{
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"plain.txt", "plain.txt"},
        {"f\xC3\xA9rias", "férias"},         // UTF-8 already
        {"\x87\x82", "çé"},                   // DOS Portuguese
        {"\xE1\xB0\xFF", "ß░\u00A0"},      // the table's far end
        {"\xC3", "├"},                        // half a UTF-8 sequence is not one
        {"\xED\xA0\x80", "φáÇ"},            // an encoded surrogate is not UTF-8
    };
    for (const auto& c : cases)
        EXPECT_EQ(archive_reader::zipNameText(c.bytes), c.text) << c.bytes;
}

// A folder whose name sorts before "..": the details still go with their names.
TEST(ArchiveTable, DetailsFollowTheSortedTable)
{
    archive_tree::Tree tree;
    tree.place("zeta.txt", archive_tree::Tree::Kind::File, 5, 500);
    tree.place("!first/", archive_tree::Tree::Kind::Folder, std::nullopt, 100);
    tree.place("beta/x", archive_tree::Tree::Kind::File, 1, 300);
    tree.place("alpha.txt", archive_tree::Tree::Kind::File, 7, 700);
    tree.finish();
    for (const bool listFiles : {true, false}) {
        DirList table("archive");
        archive_tree::listInto(tree, archive_tree::Tree::kRoot, listFiles, table);
        table.sort();
        const entry_details::TableDetails details =
            archive_tree::tableDetails(tree, archive_tree::Tree::kRoot, table);
        ASSERT_EQ(details.size(), static_cast<std::size_t>(table.count()));
        std::string seen;
        for (std::int32_t i = 0; i < table.count(); ++i) {
            seen += table.nameAt(i) + "=";
            if (details[static_cast<std::size_t>(i)])
                seen += std::to_string(details[static_cast<std::size_t>(i)]->modified);
            seen += " ";
        }
        EXPECT_EQ(seen, listFiles ? "!first=100 ..= beta= alpha.txt=700 zeta.txt=500 "
                                  : "!first=100 ..= beta= ")
            << listFiles;
    }
}

// A path of a hundred thousand steps builds and goes away without recursion.
TEST(ArchiveTable, DeepPathsAreNoProblem)
{
    std::string path;
    for (int k = 0; k < 100000; ++k)
        path += "a/";
    archive_tree::Tree tree;
    tree.place(path + "end.txt", archive_tree::Tree::Kind::File, 1, 1);
    tree.finish();
    EXPECT_EQ(tree.size(), 100001u);
}

} // namespace
