// ordivex-cli --archives over archives made with Debian's tools (the test
// run's make_archives step): the pages of a small archive byte for byte, names
// that try to leave the archive, damaged archives, and the same bytes at any
// number of jobs.

#include "cli/run.h"
#include "captured_stream.h"
#include "fixed_zone.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace fs = std::filesystem;
using test_support::TempTree;

namespace {

const std::string kArchives = ORDIVEX_ARCHIVES;
const std::string kGolden = std::string(ORDIVEX_FIXTURES) + "/golden/archives";

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome runCli(const std::vector<std::string>& args, const std::string& currentFolder)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), &std::fclose);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> err(std::tmpfile(), &std::fclose);
    const int status = cli::run(args, currentFolder, out.get(), err.get(), false);
    return {status, test_support::contentsOf(out.get()), test_support::contentsOf(err.get())};
}

class Archives : public testing::Test {
protected:
    // A source folder holding the named archives, copied from the made ones.
    void source(std::initializer_list<const char*> names)
    {
        test_support::makeFolders(tree / "src");
        test_support::makeFolders(tree / "dest");
        for (const char* name : names)
            fs::copy_file(kArchives + "/" + name, tree / ("src/" + std::string(name)));
    }
    std::string page(const std::string& relative) const
    {
        return test_support::readFile(tree / ("dest/L/" + relative + "Lista.html"));
    }
    TempTree tree;
    // Dates shown in one zone whatever the machine's.
    test_support::FixedZone utc{"UTC"};
};

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Every page of the tree by its page folder, the heading's source path put as "SOURCE".
std::map<std::string, std::string> pagesBelow(const std::string& root, const std::string& source)
{
    std::map<std::string, std::string> pages;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().filename() != "Lista.html")
            continue;
        std::string text = test_support::readFile(entry.path().string());
        for (std::size_t at = text.find(source); at != std::string::npos; at = text.find(source, at))
            text.replace(at, source.size(), "SOURCE");
        pages[fs::relative(entry.path(), root).generic_string()] = text;
    }
    return pages;
}

// The pages of a small ZIP, with sizes and dates, as they must be byte for
// byte. ORDIVEX_UPDATE_GOLDEN=1 writes them afresh (review the diff).
TEST_F(Archives, PagesOfASmallArchiveAreExact)
{
    source({"tree.zip"});
    test_support::writeFile(tree / "src/nota.txt", "x");
    // 2005-07-14 13:32:10 UTC for both, as for the archive's own entries.
    for (const char* name : {"tree.zip", "nota.txt"})
        fs::last_write_time(tree / ("src/" + std::string(name)),
                            fs::file_time_type::clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(1121347930))));
    const Outcome outcome = runCli({"--archives", "--details", "--depth", "3", "src", "dest", "L"}, tree.path());
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    const auto pages = pagesBelow(tree / "dest/L", tree / "src");
    if (std::getenv("ORDIVEX_UPDATE_GOLDEN") != nullptr) {
        fs::remove_all(kGolden);
        for (const auto& [relative, text] : pages) {
            fs::create_directories(fs::path(kGolden) / fs::path(relative).parent_path());
            std::ofstream(fs::path(kGolden) / relative, std::ios::binary) << text;
        }
    }
    std::map<std::string, std::string> expected;
    for (const auto& entry : fs::recursive_directory_iterator(kGolden))
        if (entry.is_regular_file())
            expected[fs::relative(entry.path(), kGolden).generic_string()] =
                test_support::readFile(entry.path().string());
    EXPECT_EQ(pages, expected);
}

// Traversal and absolute names, empty and "." steps and duplicates are listed
// inside the archive's pages; nothing is written anywhere else.
TEST_F(Archives, NamesThatClimbStayInsideThePageTree)
{
    source({"hostile.zip", "hostile.tar"});
    const auto before = test_support::snapshot(tree.path());
    const Outcome outcome = runCli({"--archives", "--depth", "4", "src", "dest", "L"}, tree.path());
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    auto after = test_support::snapshot(tree.path());
    std::erase_if(after, [](const auto& entry) { return entry.first.starts_with("dest/L"); });
    EXPECT_EQ(after, before);
    for (const char* archive : {"hostile.zip", "hostile.tar"}) {
        SCOPED_TRACE(archive);
        const std::string inside = "sub/" + std::string(archive) + "/";
        EXPECT_TRUE(contains(page(inside + "sub/etc/"), "> passwd<br>"));
        EXPECT_TRUE(contains(page(inside + "sub/abs/"), "> ol&#225;.txt<br>"));
        const std::string top = page(inside);
        const std::size_t first = top.find("> dup.txt<br>");
        EXPECT_NE(first, std::string::npos);
        EXPECT_NE(top.rfind("> dup.txt<br>"), first) << "the same name twice is listed twice";
        EXPECT_TRUE(contains(page(inside + "sub/a/"), "> b.txt<br>"));
        EXPECT_TRUE(contains(page(inside + "sub/a/"), "> c.txt<br>"));
    }
    EXPECT_TRUE(contains(page("sub/hostile.tar/"), "> link<br>"));
}

TEST_F(Archives, DamagedOnesAreNamedListedAsFilesAndExitThree)
{
    source({"damaged.zip", "truncated.tar.gz", "encrypted.7z", "tree.7z", "fake.zip"});
    const Outcome outcome = runCli({"--archives", "src", "dest", "L"}, tree.path());
    EXPECT_EQ(outcome.status, 3);
    EXPECT_EQ(outcome.out, tree / "dest/L/Lista.html\n");
    for (const char* damaged : {"damaged.zip", "truncated.tar.gz", "encrypted.7z"})
        EXPECT_TRUE(contains(outcome.err, "ordivex-cli: cannot read archive '" + tree / "src/" + damaged + "': "))
            << outcome.err;
    EXPECT_FALSE(contains(outcome.err, "fake.zip"));
    EXPECT_FALSE(contains(outcome.err, "tree.7z"));
    const std::string top = page("");
    for (const char* file : {"damaged.zip", "truncated.tar.gz", "encrypted.7z", "fake.zip"})
        EXPECT_TRUE(contains(top, "src='res\\ImgArq.bmp'> " + std::string(file) + "<br>")) << file;
    EXPECT_TRUE(contains(top, "src='res\\ImgDir.bmp'> tree.7z<br>"));
}

// Without the option an archive is the file it is; with --no-files it is
// still a folder, and its own files are left off.
TEST_F(Archives, TheOptionAloneTurnsArchivesIntoFolders)
{
    source({"tree.tar.xz"});
    ASSERT_EQ(runCli({"--depth", "1", "src", "dest", "L"}, tree.path()).status, 0);
    EXPECT_TRUE(contains(page(""), "src='res\\ImgArq.bmp'> tree.tar.xz<br>"));
    EXPECT_FALSE(fs::exists(tree / "dest/L/sub/tree.tar.xz"));

    ASSERT_EQ(runCli({"--archives", "--no-files", "--depth", "1", "src", "dest", "L"}, tree.path()).status, 0);
    EXPECT_TRUE(contains(page(""), "<a href='sub/tree.tar.xz/Lista.html'>"));
    const std::string inside = page("sub/tree.tar.xz/");
    EXPECT_TRUE(contains(inside, "> Fotos<br>"));
    EXPECT_FALSE(contains(inside, "vazio.txt"));
}

TEST_F(Archives, JobsWriteTheSameBytesAsOneThread)
{
    source({"tree.zip", "tree.tar.gz", "tree.7z", "tree.iso", "hostile.tar", "many.zip", "damaged.zip"});
    for (const auto& options : {std::vector<std::string>{}, std::vector<std::string>{"--details", "--search"}}) {
        SCOPED_TRACE(testing::PrintToString(options));
        std::map<std::string, std::string> written[2];
        int run = 0;
        for (const char* jobs : {"1", "8"}) {
            fs::remove_all(tree / "dest/L");
            std::vector<std::string> args = options;
            args.insert(args.end(), {"--archives", "-j", jobs, "--depth", "3", "src", "dest", "L"});
            const Outcome outcome = runCli(args, tree.path());
            ASSERT_EQ(outcome.status, 3) << outcome.err;
            written[run++] = test_support::snapshotOfRun(tree / "dest/L");
        }
        EXPECT_EQ(written[0], written[1]);
        EXPECT_TRUE(written[0].contains("sub/many.zip/sub/d42/Lista.html"));
    }
}

} // namespace
