// Saving a file in pieces over what may already be there: a file that holds
// the same bytes is left untouched, any difference gives exactly the new bytes.

#include "engine/Dirlist.h"
#include "engine/page_format.h"
#include "platform/exception.h"
#include "platform/streamed_save.h"
#include "case_name.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <optional>
#include <vector>

namespace fs = std::filesystem;
using test_support::TempTree;

namespace {

// What lies at the path before the save, the pieces written, and whether the old file must be left
// alone.
struct SaveCase {
    const char* what;
    // No value and an empty string are different cases: the first has to create a file, the second
    // finds an empty one that may already be equal.
    std::optional<std::string> before; // none: no file there
    std::vector<std::string> pieces;
    bool kept;
};

// An old time, so a write shows as a changed modification time; whole
// seconds, which every file system keeps exactly.
const fs::file_time_type kOldTime =
    std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 20));

// Must run after the file's bytes are written, since writing sets the time again.
void ageFile(const std::string& path)
{
    fs::last_write_time(test_support::fsPath(path), kOldTime);
}

fs::file_time_type modifiedAt(const std::string& path)
{
    return fs::last_write_time(test_support::fsPath(path));
}

class KeepWhenEqual : public testing::TestWithParam<SaveCase> {};

TEST_P(KeepWhenEqual, LeavesAnEqualFileAndOtherwiseSavesExactlyTheNewBytes)
{
    // A tree of its own for each case, so that the count of entries at the end sees only what this
    // save left.
    TempTree tree;
    const std::string path = tree / "Lista.html";
    if (GetParam().before) {
        test_support::writeFile(path, *GetParam().before);
        ageFile(path);
    }
    std::string expected;
    const platform::Folder folder = platform::Folder::open(tree.path());
    platform::StreamedSave save(folder, "Lista.html", path, platform::Existing::KeepWhenEqual);
    for (const std::string& piece : GetParam().pieces) {
        save.write(piece);
        expected += piece;
    }
    // finish() returns true when the file was written and false when the old one was kept.
    EXPECT_EQ(save.finish(), !GetParam().kept);
    EXPECT_EQ(test_support::readFile(path), expected);
    // The one entry is the saved file itself; a leftover would make it two.
    EXPECT_EQ(test_support::snapshot(tree.path()).size(), 1u) << "a temporary file was left";
    if (GetParam().before) {
        // Checked in both directions: a kept file must still have the old time, and a replaced one
        // must not, even where the bytes alone would look right.
        EXPECT_EQ(modifiedAt(path) == kOldTime, GetParam().kept);
    }
}

// Has to stay above the table of cases: objects in one source file are initialised in the order
// they are defined, and the table copies from this string.
const std::string kLong(200'000, 'x');

// In the long changed case, 150,000 bytes, one "y" and the remaining 49,999 make 200,000 again, so
// the length gives nothing away and only comparing the bytes finds the change. Equal bytes must be
// recognised however they are cut, including with an empty piece or with no piece at all.
const SaveCase kSaveCases[] = {
    {"no file yet", std::nullopt, {"abc", "def"}, false},
    {"same bytes in one piece", "abcdef", {"abcdef"}, true},
    {"same bytes in other pieces", "abcdef", {"ab", "", "cde", "f"}, true},
    {"empty over empty", "", {}, true},
    {"differs in the first byte", "abcdef", {"Xbcdef"}, false},
    {"differs in a later piece", "abcdef", {"abc", "deX"}, false},
    {"old file is longer", "abcdefgh", {"abc", "def"}, false},
    {"old file is shorter", "abc", {"abc", "def"}, false},
    {"empty over bytes", "abc", {}, false},
    {"long file, one byte changed far in", kLong, {kLong.substr(0, 150'000), "y" + kLong.substr(150'001)}, false},
    {"long file, the same", kLong, {kLong.substr(0, 70'000), kLong.substr(70'000)}, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, KeepWhenEqual, testing::ValuesIn(kSaveCases),
                         test_support::ByDescription());

TEST(Replace, WritesOverAnEqualFile)
{
    TempTree tree;
    const std::string path = tree / "estilo.css";
    test_support::writeFile(path, "same");
    // Without the old time, a write straight after the first could carry the same modification
    // time and go unnoticed.
    ageFile(path);
    EXPECT_TRUE(platform::saveFile(platform::Folder::open(tree.path()), "estilo.css", "same", path,
                                   platform::Existing::Replace));
    EXPECT_NE(modifiedAt(path), kOldTime);
    EXPECT_EQ(test_support::readFile(path), "same");
}

TEST(KeepWhenEqual, NeverOpensWhatIsNotARegularFile)
{
    TempTree tree;
    // The target holds exactly the bytes to be saved, so a save that followed the link would find
    // an equal file and raise no error.
    test_support::writeFile(tree / "target", "same");
    test_support::makeFolders(tree / "folder");
    std::vector<std::string> names = {"folder", "missing-folder/x"};
#ifndef _WIN32
    // The link's target is a relative name, resolved from the folder the link is in, so it points
    // at the file written above.
    ASSERT_EQ(::symlink("target", (tree / "link").c_str()), 0);
    names.push_back("link");
#endif
    const platform::Folder folder = platform::Folder::open(tree.path());
    // Both modes must refuse all the names: Replace may not write through the link or over the
    // folder either.
    for (const platform::Existing existing : {platform::Existing::KeepWhenEqual, platform::Existing::Replace})
        for (const std::string& name : names) {
            try {
                platform::saveFile(folder, name, "same", tree / name, existing);
                FAIL() << "no error raised for " << name;
            } catch (const platform::EFCreateError& error) {
                // The message carries the full path passed for display, not the name relative to
                // the open folder.
                EXPECT_EQ(error.message(), "Cannot create file " + tree / name);
            }
        }
    // A refusal must also leave things as they were: the folder is still a folder and the link's
    // target keeps its bytes.
    EXPECT_TRUE(fs::is_directory(test_support::fsPath(tree / "folder")));
    EXPECT_EQ(test_support::readFile(tree / "target"), "same");
}

// A difference found late: the old file stays whole until the new one
// replaces it, and the replacement starts with the bytes that matched.
TEST(KeepWhenEqual, TheOldFileStaysWholeUntilTheNewOneIsComplete)
{
    TempTree tree;
    const std::string path = tree / "Lista.html";
    test_support::writeFile(path, "abcdef");
    const platform::Folder folder = platform::Folder::open(tree.path());
    {
        // The inner block ends the save's life before the checks that follow it, so they see what
        // its destructor leaves behind.
        platform::StreamedSave save(folder, "Lista.html", path, platform::Existing::KeepWhenEqual);
        save.write("abc");
        // "abc" matches the old file and the "X" is the first difference, at offset 4. From here
        // on the new bytes must go somewhere other than the old file, which is read again below
        // while the save is still open.
        save.write("dXf");
        save.write("ghi");
        EXPECT_EQ(test_support::readFile(path), "abcdef");
        // Left unfinished (an error elsewhere): nothing changes, nothing stays behind.
    }
    EXPECT_EQ(test_support::readFile(path), "abcdef");
    EXPECT_EQ(test_support::snapshot(tree.path()).size(), 1u);
}

// Counts and sizes the pieces a page arrives in.
class PieceLog final : public platform::PieceWriter {
public:
    // The view does not own its bytes, so the text is copied here, while the call lasts.
    void write(std::string_view piece) override
    {
        sizes.push_back(piece.size());
        text.append(piece);
    }
    std::vector<std::size_t> sizes;
    std::string text;
};

TEST(PageFormat, ABigPageArrivesInBoundedPiecesThatMakeTheWholePage)
{
    DirList table("/source");
    table.add("..", DirList::kFolderMark);
    // Counting from 100000 keeps every number at six digits, so byte order equals number order and
    // photo-129999.jpg is the last entry of the sorted page.
    constexpr int kFiles = 30'000;
    for (int i = 0; i < kFiles; ++i)
        table.add("photo-" + std::to_string(100000 + i) + ".jpg", DirList::kFileMark);
    table.sort();
    PieceLog log;
    page_format::writePage(table, 0, log);

    // Shows that the page really came in parts; a single huge write would fail here.
    ASSERT_GT(log.sizes.size(), 2u);
    // kPieceSize is not a hard cap: a piece may run over it by up to 1024 bytes.
    for (std::size_t size : log.sizes)
        EXPECT_LE(size, page_format::kPieceSize + 1024);
    EXPECT_EQ(log.text, page_format::pageText(table, 0));
    EXPECT_TRUE(log.text.starts_with("<link rel='stylesheet' href='res\\estilo.css' type='text/css'>\r\n"
                                     "<h2>Listando /source</h2>\r\n"
                                     "        <a href='#'>\r\n"));
    EXPECT_TRUE(log.text.ends_with("> photo-129999.jpg<br>\r\n<br><hr size=1>\r\n"
                                   "<div id=info>Listagem gerada com o Ordivex</div>\r\n"));
    // Counts line ends, continuing two bytes further on because "\r\n" is two bytes long. The sum
    // is 2 lines of heading, 3 for the ".." entry, one for each file and 2 at the foot: 30,007.
    std::size_t lines = 0;
    for (std::size_t at = log.text.find("\r\n"); at != std::string::npos; at = log.text.find("\r\n", at + 2))
        ++lines;
    EXPECT_EQ(lines, 2u + 3u + kFiles + 2u);
}

TEST(EntryTable, AKindMarkIsOneByte)
{
    DirList table("/source");
    // The sort key is the mark followed by the name, so a mark of another length would blur the
    // two: "AB" with "x" would give the same key as "A" with "Bx".
    EXPECT_THROW(table.add("x", ""), std::invalid_argument);
    EXPECT_THROW(table.add("x", "AB"), std::invalid_argument);
    // A refused entry must leave nothing behind in the table.
    EXPECT_EQ(table.count(), 0);
    // An empty name is accepted, unlike an empty mark; the random sort tables use such names too.
    table.add("", DirList::kFileMark);
    EXPECT_EQ(table.nameAt(0), "");
    EXPECT_EQ(table.kindAt(0), "B");
}

} // namespace
