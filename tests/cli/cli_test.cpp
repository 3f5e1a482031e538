// ordivex-cli: its arguments, its messages, its exit status and what it writes,
// on a sound device and on one that cannot take a whole file.

#include "cli/progress_line.h"
#include "cli/run.h"
#include "case_name.h"
#include "captured_stream.h"
#include "run_cli.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include "platform/windows/wide_text.h"
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <tuple>

namespace fs = std::filesystem;
using test_support::TempTree;

namespace {

using test_support::Outcome;
using test_support::runCli;

using test_support::PrintTo;

class Cli : public testing::Test {
protected:
    void SetUp() override
    {
        test_support::makeFolders(tree / "src/Fotos");
        test_support::writeFile(tree / "src/nota.txt", "x");
        test_support::makeFolders(tree / "dest");
    }
    TempTree tree;
};

TEST_F(Cli, SuccessPrintsTheTopPageAloneAndWritesTheTree)
{
    const Outcome outcome = runCli({"--depth", "1", "src", "dest/", "Backup"}, tree.path());
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, tree / "dest/Backup/Lista.html\n");
    EXPECT_EQ(outcome.err, "");
    const std::string top = test_support::readFile(tree / "dest/Backup/Lista.html");
    EXPECT_NE(top.find("<h2>Listando " + tree / "src" + "</h2>"), std::string::npos);
    EXPECT_NE(top.find("> nota.txt<br>"), std::string::npos);
    EXPECT_TRUE(fs::exists(tree / "dest/Backup/sub/Fotos/Lista.html"));
}

TEST_F(Cli, DotsAndDoubledSeparatorsAreResolvedInTheText)
{
    // As a shell's completion types them: the headings and the printed path
    // read as the folders are named.
    const Outcome outcome = runCli({"--depth", "1", "./src/.", "dest//", "B"}, tree.path());
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, tree / "dest/B/Lista.html\n");
    const std::string top = test_support::readFile(tree / "dest/B/Lista.html");
    EXPECT_NE(top.find("<h2>Listando " + tree / "src" + "</h2>"), std::string::npos);
    const std::string below = test_support::readFile(tree / "dest/B/sub/Fotos/Lista.html");
    EXPECT_NE(below.find("<h2>Listando " + tree / "src/Fotos" + "</h2>"), std::string::npos);
}

TEST_F(Cli, OptionsSetFilesAndDepth)
{
    const Outcome outcome = runCli({"src", "dest", "B", "--no-files", "--depth=0"}, tree.path());
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::string top = test_support::readFile(tree / "dest/B/Lista.html");
    EXPECT_EQ(top.find("nota.txt"), std::string::npos);
    EXPECT_FALSE(fs::exists(tree / "dest/B/sub"));
}

TEST_F(Cli, DetailsAndSearchAddOnlyWhatTheyAskFor)
{
    for (const auto& [options, details, search] :
         {std::tuple{std::vector<std::string>{}, false, false},
          std::tuple{std::vector<std::string>{"--details"}, true, false},
          std::tuple{std::vector<std::string>{"--search"}, false, true},
          std::tuple{std::vector<std::string>{"--search", "--details"}, true, true}}) {
        SCOPED_TRACE(testing::PrintToString(options));
        fs::remove_all(tree / "dest/B");
        std::vector<std::string> args = options;
        args.insert(args.end(), {"--depth", "1", "src", "dest", "B"});
        const Outcome outcome = runCli(args, tree.path());
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const std::string top = test_support::readFile(tree / "dest/B/Lista.html");
        const std::string css = test_support::readFile(tree / "dest/B/sub/Fotos/res/estilo.css");
        EXPECT_EQ(css.size(), details ? 229u + 56u + 201u : 229u);
        EXPECT_EQ(css.find(".det{") != std::string::npos, details);
        EXPECT_EQ(top.find("> <bdi>nota.txt</bdi><span class=det>1 B &#183; ") != std::string::npos, details);
        EXPECT_EQ(top.find("</h2>\r\n<p><a href='busca.html'>") != std::string::npos, search);
        EXPECT_EQ(fs::exists(tree / "dest/B/busca.html"), search);
        EXPECT_EQ(fs::exists(tree / "dest/B/busca/dados-0001.js"), search);
    }
}

struct BadArguments {
    const char* what;
    std::vector<std::string> args;
    const char* message; // a part of the one-line message
};

class CliBadArguments : public Cli, public testing::WithParamInterface<BadArguments> {};

TEST_P(CliBadArguments, ExitTwoWithOneLineAndNothingWritten)
{
    const Outcome outcome = runCli(GetParam().args, tree.path());
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find(GetParam().message), std::string::npos) << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    EXPECT_TRUE(fs::is_empty(tree / "dest"));
}

const BadArguments kBadArguments[] = {
    {"no arguments", {}, "ordivex-cli: cannot list: expected SOURCE DESTINATION NAME"},
    {"too few", {"src", "dest"}, "ordivex-cli: cannot list: expected SOURCE DESTINATION NAME"},
    {"too many", {"src", "dest", "a", "b"}, "ordivex-cli: cannot list: expected SOURCE DESTINATION NAME"},
    {"unknown option", {"--fast", "src", "dest", "a"}, "ordivex-cli: cannot use option '--fast': no such option (see --help)\n"},
    {"depth above four", {"--depth", "5", "src", "dest", "a"}, "cannot use '5' as the depth: give a whole number from 0 to 4\n"},
    {"negative depth", {"--depth", "-1", "src", "dest", "a"}, "cannot use '-1' as the depth"},
    {"depth not a number", {"--depth=two", "src", "dest", "a"}, "cannot use 'two' as the depth"},
    {"depth with a fraction", {"--depth", "1.5", "src", "dest", "a"}, "cannot use '1.5' as the depth"},
    {"depth without value", {"src", "dest", "a", "--depth"}, "ordivex-cli: cannot use option '--depth': it needs a value from 0 to 4\n"},
    {"missing source", {"nowhere", "dest", "a"}, "ordivex-cli: cannot list 'nowhere': not an existing folder\n"},
    {"source is a file", {"src/nota.txt", "dest", "a"}, "cannot list 'src/nota.txt': not an existing folder"},
    {"empty source", {"", "dest", "a"}, "ordivex-cli: cannot list '': an empty path names no folder\n"},
    {"empty destination", {"src", "", "a"}, "ordivex-cli: cannot write into '': an empty path names no folder\n"},
    {"name past the file system's limit", {"src", "dest", std::string(256, 'n')},
#ifdef _WIN32
     "': 256 characters, more than the 255 the destination allows\n"},
#else
     "': 256 bytes, more than the 255 the destination allows\n"},
#endif
    {"control characters in a name are shown escaped", {"nowhere\x1b]0;x\x07", "dest", "a"},
     "cannot list 'nowhere\\x1B]0;x\\x07': not an existing folder"},
    {"missing destination", {"src", "nowhere", "a"}, "ordivex-cli: cannot write into 'nowhere': not an existing folder\n"},
    {"empty name", {"src", "dest", ""}, "cannot name the listing '': a name must not be empty, '.' or '..', nor hold"},
    {"dot name", {"src", "dest", "."}, "cannot name the listing '.': "},
    {"dot-dot name", {"src", "dest", ".."}, "cannot name the listing '..': "},
    {"name with a slash", {"src", "dest", "a/b"}, "cannot name the listing 'a/b': "},
    {"no jobs", {"--jobs", "0", "src", "dest", "a"}, "ordivex-cli: cannot use '0' as the number of jobs: give a whole number from 1 to 64, or auto\n"},
    {"too many jobs", {"-j", "65", "src", "dest", "a"}, "cannot use '65' as the number of jobs"},
    {"jobs not a number", {"--jobs=all", "src", "dest", "a"}, "cannot use 'all' as the number of jobs"},
    {"jobs signed", {"-j+4", "src", "dest", "a"}, "cannot use '+4' as the number of jobs"},
    {"jobs without value", {"src", "dest", "a", "-j"}, "ordivex-cli: cannot use option '-j': it needs a value from 1 to 64, or auto\n"},
    {"empty pattern to leave out", {"--exclude=", "src", "dest", "a"},
     "ordivex-cli: cannot use '' as a pattern to leave out: a pattern must not be empty nor only '/'\n"},
    {"pattern that is only a slash", {"--exclude", "/", "src", "dest", "a"},
     "cannot use '/' as a pattern to leave out"},
    {"pattern without value", {"src", "dest", "a", "--exclude"},
     "ordivex-cli: cannot use option '--exclude': it needs a pattern\n"},
    {"unknown export format", {"--export", "xml", "src", "dest", "a"},
     "ordivex-cli: cannot use 'xml' as an export format: give csv or json\n"},
    {"export without value", {"src", "dest", "a", "--export"},
     "ordivex-cli: cannot use option '--export': it needs csv or json\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CliBadArguments, testing::ValuesIn(kBadArguments),
                         test_support::ByDescription());

TEST_F(Cli, GenerateFailureExitsOneAndKeepsWhatWasWritten)
{
    test_support::makeFolders(tree / "dest/B/sub");
    test_support::writeFile(tree / "dest/B/sub/Fotos", "in the way");
    const Outcome outcome = runCli({"--depth", "1", "src", "dest", "B"}, tree.path());
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "ordivex-cli: Cannot create file " + tree / "dest/B/sub/Fotos/res/estilo.css: Not a directory\n");
    EXPECT_TRUE(fs::exists(tree / "dest/B/res/estilo.css"));
    EXPECT_FALSE(fs::exists(tree / "dest/B/Lista.html"));
}

// A tree wide enough that eight threads share it: Top/F0..F11, each with
// G0..G5 holding a file and H0..H2, with a few names that need care.
void makeWideTree(const std::string& root)
{
    for (int f = 0; f < 12; ++f) {
        const std::string folder = root + "/F" + std::to_string(f);
        for (int g = 0; g < 6; ++g) {
            const std::string inner = folder + "/G" + std::to_string(g);
            for (int h = 0; h < 3; ++h)
                test_support::makeFolders(inner + "/H" + std::to_string(h));
            test_support::writeFile(inner + "/foto " + std::to_string(g) + ".jpg", "x");
        }
        test_support::writeFile(folder + "/a&b 'c'.txt", "x");
    }
    test_support::makeFolders(root + "/Férias #1");
    test_support::writeFile(root + "/100% {certo}.txt", "x");
}

TEST_F(Cli, JobsWriteTheSameBytesAsOneThread)
{
    makeWideTree(tree / "wide");
    const std::vector<std::vector<std::string>> optionSets = {
        {}, {"--no-files"}, {"--details"}, {"--search"}, {"--details", "--search"}};
    for (std::size_t k = 0; k < optionSets.size(); ++k) {
        const std::string one = "one" + std::to_string(k), many = "many" + std::to_string(k);
        test_support::makeFolders(tree / one);
        test_support::makeFolders(tree / many);
        std::vector<std::string> oneArgs = {"--depth", "3", "-j", "1"}, manyArgs = {"--depth", "3", "-j", "8"};
        for (std::vector<std::string>* args : {&oneArgs, &manyArgs})
            args->insert(args->end(), optionSets[k].begin(), optionSets[k].end());
        oneArgs.insert(oneArgs.end(), {"wide", one, "W"});
        manyArgs.insert(manyArgs.end(), {"wide", many, "W"});
        ASSERT_EQ(runCli(oneArgs, tree.path()).status, 0);
        const Outcome outcome = runCli(manyArgs, tree.path());
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.out, tree / (many + "/W/Lista.html\n"));
        const auto expected = test_support::snapshotOfRun(tree / one);
        // Every page folder holds itself, its page, res/ with three files and,
        // above the deepest level, sub/: 1 + 13 + 72 folders with sub/, 216 without.
        if (optionSets[k].empty()) {
            EXPECT_EQ(expected.size(), (1u + 13 + 72) * 7 + 216 * 6);
        }
        EXPECT_EQ(test_support::snapshotOfRun(tree / many), expected) << k;
    }
}

struct JobsFailure {
    const char* what;
    const char* blocked;  // made a folder in the way, relative to the page folder W
    const char* message;  // the path the failure names, relative to the page folder
    const char* failing;  // the failing folder's page folder
};

class CliJobsFailure : public Cli, public testing::WithParamInterface<JobsFailure> {};

// The failing folder's page and its ancestors' pages are never written,
// whichever thread meets the failure and whatever the others are doing.
TEST_P(CliJobsFailure, LeavesNoPageOfTheFailingFolderOrItsAncestors)
{
    makeWideTree(tree / "wide");
    for (int round = 0; round < 5; ++round) {
        const std::string dest = "dest" + std::to_string(round);
        const auto under = [&](const std::string& relative) { return tree / (dest + "/W/" + relative); };
        test_support::makeFolders(under(GetParam().blocked));
        const Outcome outcome = runCli({"--jobs", "8", "--depth", "3", "wide", dest, "W"}, tree.path());
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err,
                  "ordivex-cli: Cannot create file " + under(GetParam().message) + ": Not a regular file\n");
        // The failing folder, then up through each "sub/NAME" to the top.
        for (std::string folder = GetParam().failing;; folder.erase(folder.rfind("/sub/") == std::string::npos
                                                                        ? 0
                                                                        : folder.rfind("/sub/"))) {
            const std::string page = under((folder.empty() ? "" : folder + "/") + "Lista.html");
            EXPECT_FALSE(fs::is_regular_file(test_support::fsPath(page))) << page;
            if (folder.empty())
                break;
        }
        // The failing folder's resources, made before the failure, stay.
        EXPECT_TRUE(fs::exists(test_support::fsPath(under("res/estilo.css"))));
    }
}

const JobsFailure kJobsFailures[] = {
    {"page folder blocked", "sub/F7/sub/G3/sub/H1/res/estilo.css",
     "sub/F7/sub/G3/sub/H1/res/estilo.css", "sub/F7/sub/G3/sub/H1"},
    {"page blocked", "sub/F7/sub/G3/Lista.html", "sub/F7/sub/G3/Lista.html", "sub/F7/sub/G3"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CliJobsFailure, testing::ValuesIn(kJobsFailures),
                         test_support::ByDescription());

TEST_F(Cli, HelpAndVersionGoToStdout)
{
    const Outcome help = runCli({"--help"}, tree.path());
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--depth", "--no-files", "-j, --jobs", "-q, --quiet", "-h, --help", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    const Outcome version = runCli({"--version"}, tree.path());
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("ordivex-cli ", 0), 0u);
}

TEST_F(Cli, ProgressLineOnATerminalIsClearedAtTheEnd)
{
    const Outcome shown = runCli({"src", "dest", "B"}, tree.path(), true);
    ASSERT_EQ(shown.status, 0);
    EXPECT_NE(shown.err.find("entries"), std::string::npos);
    EXPECT_EQ(shown.err.substr(shown.err.size() - 4), "\r\033[K");
    const Outcome quiet = runCli({"--quiet", "src", "dest", "C"}, tree.path(), true);
    EXPECT_EQ(quiet.err, "");
}

TEST(ProgressLine, KeepsTheEndOfALongFolderWithinTheWidth)
{
    const std::string line = cli::ProgressLine::format(3, 120, "/backup/2024/fotos/ferias", 30);
    EXPECT_EQ(line, "3 folders, 120 entries: ...as");
}

TEST(ProgressLine, CountsInTheSingularForOne)
{
    const struct {
        std::uint64_t folders, entries;
        const char* line;
    } cases[] = {{0, 0, "0 folders, 0 entries: /a"},
                 {1, 1, "1 folder, 1 entry: /a"},
                 {1, 2, "1 folder, 2 entries: /a"},
                 {2, 1, "2 folders, 1 entry: /a"},
                 {11, 21, "11 folders, 21 entries: /a"}};
    for (const auto& c : cases)
        EXPECT_EQ(cli::ProgressLine::format(c.folders, c.entries, "/a", 80), c.line);
}

TEST(ProgressLine, EscapesControlsAndCutsOnWholeCharacters)
{
    // Each "é" is two bytes; the cut keeps whole characters and counts them.
    const std::string line = cli::ProgressLine::format(0, 0, "/x\x1b[2J\xC2\x9B/\xC3\xA9\xC3\xA9\xC3\xA9", 30);
    EXPECT_EQ(line, "0 folders, 0 entries: .../\xC3\xA9\xC3\xA9\xC3\xA9");
    EXPECT_EQ(cli::ProgressLine::format(0, 0, "/x\x1b\xC2\x9B\xFF", 80),
              "0 folders, 0 entries: /x\\x1B\\u009B\\xFF");
}

// Runs the program itself through the system's shell, its output to files;
// returns its exit status.
int runProgram(const std::vector<std::string>& args, const std::string& out, const std::string& err)
{
#ifdef _WIN32
    std::string program = ORDIVEX_CLI;
    std::replace(program.begin(), program.end(), '/', '\\');
    std::string command = "\"" + program + "\"";
    for (const std::string& arg : args)
        command += " \"" + arg + "\"";
    command += " 2>\"" + err + "\" >\"" + out + "\"";
    // cmd /c drops the outer pair of quotes; the wide call keeps every name.
    return ::_wsystem(platform::windows::widen("\"" + command + "\"").c_str());
#else
    std::string command = ORDIVEX_CLI;
    for (const std::string& arg : args)
        command += " '" + arg + "'";
    command += " 2>'" + err + "' >'" + out + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

TEST(CliBinary, StdoutHoldsOnlyThePathAndNoProgressOffATerminal)
{
    TempTree tree;
    test_support::makeFolders(tree / "src");
    test_support::makeFolders(tree / "dest");
    EXPECT_EQ(runProgram({tree / "src", tree / "dest", "Top"}, tree / "out.txt", tree / "err.txt"), 0);
    EXPECT_EQ(test_support::readFile(tree / "out.txt"), tree / "dest/Top/Lista.html\n");
    EXPECT_EQ(test_support::readFile(tree / "err.txt"), "");
}

TEST(CliBinary, NamesOutsideAnyCodePageArriveAndLeaveAsUtf8)
{
    TempTree tree;
    const std::string source = tree / "F\xC3\xA9rias \xE6\x97\xA5\xE6\x9C\xAC";      // Férias 日本
    const std::string destination = tree / "Cat\xC3\xA1logos";                           // Catálogos
    test_support::makeFolders(source + "/a\xC3\xA7\xC3\xA3o");                           // ação
    test_support::makeFolders(destination);
    const std::string name = "\xE6\x9D\xB1\xE4\xBA\xAC";                               // 東京
    ASSERT_EQ(runProgram({"--depth", "1", source, destination, name}, tree / "out.txt", tree / "err.txt"), 0)
        << test_support::readFile(tree / "err.txt");
    const std::string top = tree / ("Cat\xC3\xA1logos/" + name + "/Lista.html");
    EXPECT_EQ(test_support::readFile(tree / "out.txt"), top + "\n");
    EXPECT_NE(test_support::readFile(top).find("<h2>Listando " + tree.path()), std::string::npos);
    EXPECT_NE(test_support::readFile(top).find("F&#233;rias &#26085;&#26412;</h2>"), std::string::npos);
    EXPECT_TRUE(fs::exists(test_support::fsPath(tree / ("Cat\xC3\xA1logos/" + name + "/sub/a\xC3\xA7\xC3\xA3o/Lista.html"))));
}

#ifndef _WIN32
// File-size limits are what POSIX systems have.
// The program on a device that takes only the first `limit` bytes of any file:
// the child's file-size limit makes write() fail with EFBIG past it (the signal
// the kernel would send instead is ignored, as a program's parent may do).
Outcome runWithFileSizeLimit(const std::vector<std::string>& args, rlim_t limit)
{
    int out[2];
    int err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0)
        return {-1, "", "pipe failed"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{limit, limit};
        std::vector<char*> argv{const_cast<char*>(ORDIVEX_CLI)};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        if (::setrlimit(RLIMIT_FSIZE, &small) == 0)
            ::execv(ORDIVEX_CLI, argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    auto drain = [](int fd) {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        ::close(fd);
        return text;
    };
    // The messages are far below a pipe's capacity, so reading one pipe to its
    // end before the other cannot stall the child.
    Outcome outcome{-1, drain(out[0]), drain(err[0])};
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
        outcome.status = WEXITSTATUS(status);
    return outcome;
}

struct FullDevice {
    const char* what;
    rlim_t limit;
    const char* unwritten; // below the page folder
};

class CliOnAFullDevice : public testing::TestWithParam<FullDevice> {};

TEST_P(CliOnAFullDevice, ExitsOneNamingTheFileThatCouldNotBeWrittenInFull)
{
    TempTree tree;
    test_support::makeFolders(tree / "src/Fotos");
    // Enough names that the top page outgrows the icons (822 bytes each).
    for (int i = 0; i < 40; ++i)
        test_support::writeFile(tree / "src/foto" + std::to_string(1000 + i) + ".jpg", "");
    test_support::makeFolders(tree / "dest");

    const Outcome outcome =
        runWithFileSizeLimit({"--depth", "1", tree / "src", tree / "dest", "B"}, GetParam().limit);
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "ordivex-cli: Cannot write file " + tree / "dest/B/" + GetParam().unwritten +
                               ": File too large\n");
    // A new file that could not be written whole is not left behind.
    EXPECT_FALSE(fs::exists(tree / "dest/B/" + GetParam().unwritten));
}

// The style sheet is 229 bytes, each icon 822, the top page about 3,300.
const FullDevice kFullDevices[] = {
    {"an icon cut short", 500, "res/ImgDir.bmp"},
    {"a page cut short", 2000, "Lista.html"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CliOnAFullDevice, testing::ValuesIn(kFullDevices),
                         test_support::ByDescription());
#endif

} // namespace
