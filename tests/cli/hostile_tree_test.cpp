// The batch command against hostile trees and destinations: whatever the
// arguments, links, rights or limits, the source is never written, nothing is
// left half-written, and every failure is named with its exit status.
//
// Each run happens in a forked child, as the program runs: interrupt cleanup
// installed, and, where a case asks, under a file-size limit or as the user
// nobody (root would pass every rights check).

#include "cli/run.h"
#include "platform/interrupt_cleanup.h"
#include "platform/save_seam.h"
#include "case_name.h"
#include "captured_stream.h"
#include "temp_tree.h"
#include "tree_digest.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

namespace fs = std::filesystem;
using test_support::TempTree;

namespace {

// giveToNobody sets this owner and a child becomes this user. The two must agree, or a run would
// be stopped by rights that no case took away.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// Callers fill this by position, as in {false, 65536}, so a field added or moved anywhere but at
// the end changes what they mean.
struct ChildRun {
    bool asNobody = false;
    long fileSizeLimit = 0;                                // bytes; 0: none
    platform::save_seam::BeforeReplace beforeReplace = nullptr;
    bool progressOnStderr = false; // standard error taken for a live terminal
};

// Either status or signal tells how the child ended: after a normal exit signal stays 0, after a
// signal status stays -1.
struct Outcome {
    int status = -1; // exit status, or -1 when ended by a signal
    int signal = 0;
    std::string out;
    std::string err;
};

Outcome runInChild(const std::vector<std::string>& args, const std::string& currentFolder,
                   const ChildRun& how = {})
{
    // Both files are opened before the fork, so child and parent share them and the parent can
    // read what the child wrote once it has ended.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), &std::fclose);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> err(std::tmpfile(), &std::fclose);
    // Whatever is still buffered would be copied into the child by the fork and written a second
    // time by its own fflush.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        // Installed in the child only, so the test process keeps its own signal handling.
        platform::removeTemporariesOnInterrupt();
        // The order counts: groups first, then the group, the user last, because once the user is
        // nobody the process may no longer change its groups. A process that is not root skips the
        // switch and runs as it is. Status 120 is one no case expects, so a failed switch shows up
        // as a failed test.
        if (how.asNobody && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(kNoGroup, kNoGroup, kNoGroup) != 0 ||
             ::setresuid(kNobody, kNobody, kNobody) != 0))
            ::_exit(120);
        if (how.fileSizeLimit > 0) {
            // Soft and hard limit are set alike. By default a write past the limit also raises
            // SIGXFSZ, which ends a process; the tests that use this expect exit status 1 and a
            // message, so the run has to outlive that signal.
            const rlimit limit{static_cast<rlim_t>(how.fileSizeLimit),
                               static_cast<rlim_t>(how.fileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        // Set after the fork, so the hook exists in this child alone and cannot leak into the next
        // test.
        platform::save_seam::setBeforeReplace(how.beforeReplace);
        // Descriptor 2 itself is turned to the temporary file, so that anything the child writes
        // to standard error, even from outside cli::run, ends up in the text the test reads.
        if (how.progressOnStderr && ::dup2(::fileno(err.get()), STDERR_FILENO) < 0)
            ::_exit(121);
        const int status = how.progressOnStderr
                               ? cli::run(args, currentFolder, out.get(), stderr, true)
                               : cli::run(args, currentFolder, out.get(), err.get(), false);
        // _exit does not flush stdio, so this has to come first or the end of the output would be
        // lost. _exit is used because a plain exit would run the cleanup the child inherited from
        // the test process.
        std::fflush(nullptr);
        ::_exit(status);
    }
    int wstatus = 0;
    ::waitpid(child, &wstatus, 0);
    Outcome outcome;
    if (WIFEXITED(wstatus))
        outcome.status = WEXITSTATUS(wstatus);
    else if (WIFSIGNALED(wstatus))
        outcome.signal = WTERMSIG(wstatus);
    // Read only after waitpid, when the child has written everything.
    outcome.out = test_support::contentsOf(out.get());
    outcome.err = test_support::contentsOf(err.get());
    return outcome;
}

// Hands a whole tree to nobody, links included, so that only the rights a
// case takes away stop the run.
void giveToNobody(const std::string& root)
{
    // Giving files to another user takes root's rights. A failed assertion returns from this
    // helper only; the set-up that called it goes on, with the test marked as failed.
    ASSERT_EQ(::lchown(root.c_str(), kNobody, kNoGroup), 0);
    // The iterator does not descend through links to folders, so nothing outside the tree changes
    // its owner.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNoGroup), 0) << entry.path();
}

// The tree handed to nobody, but for the folder "private", root's alone,
// holding a folder `name`.
void makeInPrivateFolder(const TempTree& t, const std::string& name)
{
    // The folder goes back to root after the whole tree was handed over; the other way round
    // giveToNobody would undo it. What lies inside still belongs to nobody, but with mode 0700 on
    // the folder above it cannot be reached.
    test_support::makeFolders(t / ("private/" + name));
    giveToNobody(t.path());
    ASSERT_EQ(::lchown((t / "private").c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod((t / "private").c_str(), 0700), 0);
}

// A relative target is resolved from the folder that holds the link, not from the current one:
// "../src" at dest/Cat leads to src in the scratch tree.
void link(const std::string& target, const std::string& at)
{
    ASSERT_EQ(::symlink(target.c_str(), at.c_str()), 0) << at;
}

// Counts by file name at any depth and does not follow links, so a page is counted once, where it
// really stands.
std::size_t pagesBelow(const std::string& root)
{
    std::size_t pages = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        pages += entry.path().filename() == "Lista.html" ? 1 : 0;
    return pages;
}

// Looks at the start of the name only, so it also finds temporaries whose process number is
// unknown to the test.
bool temporaryLeftBelow(const std::string& root)
{
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.path().filename().string().starts_with(".ordivex-"))
            return true;
    return false;
}

std::string replaced(std::string text, const std::string& tree)
{
    // Each search starts again from the beginning, so `tree` must not contain "{T}" itself or the
    // loop would not end. With the tree at /tmp/x, "{T}/src" becomes "/tmp/x/src".
    for (std::size_t at; (at = text.find("{T}")) != std::string::npos;)
        text.replace(at, 3, tree);
    return text;
}

// The page an unread folder gets: the heading and the closing lines only.
bool isUnreadPage(const std::string& page)
{
    // A listed entry ends in "<br>" and a line break, so a page without that pair lists nothing.
    // The closing "<br>" does not count as one, as "<hr" follows it directly.
    return page.find("<br>\r\n") == std::string::npos && page.ends_with("<br><hr size=1>\r\n"
                                                                        "<div id=info>Listagem gerada com o Ordivex</div>\r\n");
}

// A folder name long enough that a few of them pass the system's path limit.
const std::string kLongName(250, 'n');
// Seventeen times a slash and 250 letters, plus the 4 of "deep", makes 4,271 characters, above
// Linux's usual limit of 4,096 for a path, while each name stays below the 255 allowed for one.
// kLongName has to be defined above this, since globals of one file are initialized in order.
const std::string kDeep = [] {
    std::string path = "deep";
    for (int k = 0; k < 17; ++k)
        path += "/" + kLongName;
    return path;
}();

struct HostileCase {
    const char* what;
    // Runs on the basic tree that expectOutcome makes, before the digests are taken, so its own
    // changes do not count as changes by the run.
    std::function<void(const TempTree&)> setUp;
    std::vector<std::string> args;     // run in the scratch tree
    // "." takes in the whole scratch tree, destination included, and so proves that the run wrote
    // nothing at all.
    std::vector<std::string> unchanged; // folders whose digest must not change
    // In the cases below, 0 is a complete listing, 1 a file that could not be written, 2 a run
    // refused before it wrote anything, and 3 a listing that was written although something in the
    // source could not be read.
    int status;
    std::string err;                   // exactly, "{T}" standing for the tree
    bool asNobody = false;
    // Runs last, in the test process and not as nobody, so the rights a case took away for the
    // child apply to nobody and not to a test run by root.
    std::function<void(const TempTree&)> check = nullptr;
};

// The last three arguments are source, destination and page folder name, and the page folder is
// the last two joined. In the first case "." and "src" give ./src, which is the source itself.
const HostileCase kCases[] = {
    {"page folder is the source",
     [](const TempTree&) {},
     {"--depth", "1", "src", ".", "src"}, {"."}, 2,
     "ordivex-cli: cannot write the listing into '{T}/src': it is the source folder itself; nothing was written\n"},
    {"page folder is the source through a link",
     [](const TempTree& t) { link("../src", t / "dest/Cat"); },
     {"src", "dest", "Cat"}, {"."}, 2,
     "ordivex-cli: cannot write the listing into '{T}/dest/Cat': it is the source folder itself; nothing was written\n"},
    {"page folder inside the source",
     [](const TempTree& t) { test_support::makeFolders(t / "src/out"); },
     {"src", "src/out", "Cat"}, {"."}, 2,
     "ordivex-cli: cannot write the listing into '{T}/src/out/Cat': it lies inside the source folder '{T}/src'; nothing was written\n"},
    {"destination is the source",
     [](const TempTree&) {},
     {"src", "src", "Cat"}, {"."}, 2,
     "ordivex-cli: cannot write the listing into '{T}/src/Cat': it lies inside the source folder '{T}/src'; nothing was written\n"},
    {"page folder inside a source that cannot be read",
     [](const TempTree& t) {
         test_support::makeFolders(t / "src/out");
         giveToNobody(t.path());
         // 0311 lets the owner write to and pass through src but not list it, so the program has
         // to find that the output lies inside it without reading it.
         ASSERT_EQ(::chmod((t / "src").c_str(), 0311), 0);
     },
     {"src", "src/out", "Cat"}, {"."}, 2,
     "ordivex-cli: cannot write the listing into '{T}/src/out/Cat': it lies inside the source folder '{T}/src'; nothing was written\n",
     true},
    {"page folder holds the source",
     [](const TempTree& t) { test_support::makeFolders(t / "src/Backup"); },
     {"src/Backup", ".", "src"}, {"."}, 2,
     "ordivex-cli: cannot write the listing into '{T}/src': it holds the source folder '{T}/src/Backup'; nothing was written\n"},
    {"source behind a folder that may not be searched",
     [](const TempTree& t) {
         test_support::makeFolders(t / "locked/src");
         giveToNobody(t.path());
         // 0600 lacks the search right: the folder could be listed, but nothing below it can be
         // reached, so the source itself cannot be examined.
         ASSERT_EQ(::chmod((t / "locked").c_str(), 0600), 0);
     },
     {"locked/src", "dest", "Cat"}, {"."}, 2,
     "ordivex-cli: cannot list 'locked/src': Permission denied\n",
     true},
    {"link into a folder that may not be searched",
     [](const TempTree& t) {
         test_support::makeFolders(t / "locked");
         test_support::writeFile(t / "locked/f.txt", "f");
         link("../locked/f.txt", t / "src/l");
         giveToNobody(t.path());
         // After giveToNobody, which would otherwise hand the folder over again. The link itself
         // can be read; only its target is out of reach.
         ASSERT_EQ(::lchown((t / "locked").c_str(), 0, 0), 0);
         ASSERT_EQ(::chmod((t / "locked").c_str(), 0700), 0);
     },
     {"--details", "--depth", "1", "src", "dest", "Cat"}, {"src", "locked"}, 3,
     // Listed as a folder, as a failed folder test has it, with an empty
     // page; named once, with the reason, though its details failed too.
     "ordivex-cli: cannot query '{T}/src/l': Permission denied\n",
     true,
     [](const TempTree& t) {
         EXPECT_TRUE(isUnreadPage(test_support::readFile(t / "dest/Cat/sub/l/Lista.html")));
     }},
    {"ten links to the folder itself",
     [](const TempTree& t) {
         // Followed without a guard, each link would show the same ten links again on four levels:
         // 1 + 10 + 100 + 1,000 + 10,000 pages.
         for (int k = 0; k < 10; ++k)
             link(".", t / ("src/self" + std::to_string(k)));
     },
     {"--depth", "4", "src", "dest", "Cat"}, {"src"}, 0, "",
     false,
     [](const TempTree& t) {
         // The top, Fotos and one unread page per link: 11,111 without the guard.
         EXPECT_EQ(pagesBelow(t / "dest/Cat"), 12u);
         EXPECT_TRUE(isUnreadPage(test_support::readFile(t / "dest/Cat/sub/self3/Lista.html")));
     }},
    {"link up to the folder that holds the output",
     [](const TempTree& t) { link("..", t / "src/up"); },
     {"--depth", "2", "src", ".", "Cat"}, {"src"}, 0, "",
     false,
     [](const TempTree& t) {
         // The walk climbs out of the source but enters neither its own
         // output nor the source again.
         EXPECT_TRUE(isUnreadPage(test_support::readFile(t / "Cat/sub/up/sub/Cat/Lista.html")));
         EXPECT_TRUE(isUnreadPage(test_support::readFile(t / "Cat/sub/up/sub/src/Lista.html")));
     }},
    {"links that lead to each other or nowhere",
     [](const TempTree& t) {
         // The first cannot be resolved because it leads back to itself, the second because its
         // target does not exist. Unlike the link whose target is denied, neither raises the exit
         // status or gives a message.
         link("self", t / "src/self");
         link("nowhere", t / "src/dangling");
     },
     {"--depth", "1", "src", "dest", "Cat"}, {"src"}, 0, "",
     false,
     [](const TempTree& t) {
         // They count as folders, as a failed folder test does, and get the
         // unread page; they are no folders that failed to read.
         EXPECT_TRUE(isUnreadPage(test_support::readFile(t / "dest/Cat/sub/self/Lista.html")));
         EXPECT_TRUE(isUnreadPage(test_support::readFile(t / "dest/Cat/sub/dangling/Lista.html")));
     }},
    {"style sheet in the destination is a link to another file",
     [](const TempTree& t) {
         // Three levels up from dest/Cat/res is the scratch tree. If the program wrote through the
         // link, the digest of "keep" would change.
         test_support::makeFolders(t / "dest/Cat/res");
         link("../../../keep/precious.txt", t / "dest/Cat/res/estilo.css");
     },
     {"src", "dest", "Cat"}, {"src", "keep"}, 1,
     "ordivex-cli: Cannot create file {T}/dest/Cat/res/estilo.css: Not a regular file\n"},
    {"page folder in the destination is a link to another folder",
     [](const TempTree& t) { link("../keep", t / "dest/Cat"); },
     {"src", "dest", "Cat"}, {"src", "keep"}, 1,
     "ordivex-cli: Cannot create file {T}/dest/Cat/res/estilo.css: Not a directory\n"},
    {"FIFO where the page goes",
     [](const TempTree& t) {
         test_support::makeFolders(t / "dest/Cat");
         // Opening a FIFO for writing blocks until a reader comes, and none does here, so a
         // program that opened it would hang instead of failing.
         ASSERT_EQ(::mkfifo((t / "dest/Cat/Lista.html").c_str(), 0644), 0);
     },
     {"src", "dest", "Cat"}, {"src"}, 1,
     "ordivex-cli: Cannot create file {T}/dest/Cat/Lista.html: Not a regular file\n"},
    {"folder without read rights, its name holding escape sequences",
     [](const TempTree& t) {
         // Printed raw, the first sequence clears a terminal, and the two bytes after it are the
         // UTF-8 form of U+009B, a control character that can also begin such sequences. The
         // expected message has both spelled out as plain text.
         test_support::makeFolders(t / "src/locked\x1b[2J\xc2\x9b");
         giveToNobody(t.path());
         ASSERT_EQ(::chmod((t / "src/locked\x1b[2J\xc2\x9b").c_str(), 0), 0);
     },
     {"--depth", "1", "src", "dest", "Cat"}, {"src"}, 3,
     "ordivex-cli: cannot read folder '{T}/src/locked\\x1B[2J\\u009B': Permission denied\n",
     true,
     [](const TempTree& t) { EXPECT_TRUE(fs::exists(t / "dest/Cat/Lista.html")); }},
    {"folder without read rights that the system names leave out",
     [](const TempTree& t) {
         test_support::makeFolders(t / "src/System Volume Information/inner");
         giveToNobody(t.path());
         // With mode 0 any attempt to read the folder as nobody fails, so exit status 0 and no
         // message show that it is left out before it is opened.
         ASSERT_EQ(::chmod((t / "src/System Volume Information").c_str(), 0), 0);
     },
     {"--depth", "1", "--exclude-system", "src", "dest", "Cat"}, {"src"}, 0, "",
     true,
     [](const TempTree& t) {
         EXPECT_EQ(test_support::readFile(t / "dest/Cat/Lista.html").find("System Volume"), std::string::npos);
         EXPECT_FALSE(fs::exists(t / "dest/Cat/sub/System Volume Information"));
     }},
    {"export where a link to another file stands",
     [](const TempTree& t) {
         test_support::makeFolders(t / "dest/Cat");
         // Counted from dest/Cat, so two levels up. The export has to refuse the link just as the
         // pages and style sheets do.
         link("../../keep/precious.txt", t / "dest/Cat/listagem.csv");
     },
     {"--export", "csv", "src", "dest", "Cat"}, {"src", "keep"}, 1,
     "ordivex-cli: Cannot create file {T}/dest/Cat/listagem.csv: Not a regular file\n"},
    {"destination without write rights",
     [](const TempTree& t) {
         giveToNobody(t.path());
         // Only dest itself goes back to root. The first file to be written is the style sheet,
         // hence its name in the message.
         ASSERT_EQ(::lchown((t / "dest").c_str(), 0, 0), 0);
     },
     {"src", "dest", "Cat"}, {"src"}, 1,
     "ordivex-cli: Cannot create file {T}/dest/Cat/res/estilo.css: Permission denied\n",
     true},
    {"source under a folder only its owner may enter",
     [](const TempTree& t) { makeInPrivateFolder(t, "src"); },
     {"private/src", "dest", "Cat"}, {"."}, 2,
     "ordivex-cli: cannot list 'private/src': Permission denied\n",
     true},
    {"destination under a folder only its owner may enter",
     [](const TempTree& t) { makeInPrivateFolder(t, "dest"); },
     {"src", "private/dest", "Cat"}, {"."}, 2,
     "ordivex-cli: cannot write into 'private/dest': Permission denied\n",
     true},
    {"source deeper than the system's path limit",
     [](const TempTree& t) { test_support::makeDeepFolders(t.path(), kDeep + "/inner", "note.txt", "x"); },
     {"--depth", "1", kDeep, "dest", "Cat"}, {"deep"}, 0, "",
     false,
     [](const TempTree& t) {
         // The source's own long names are not part of the page's path, so the page can be read
         // back by an ordinary short one.
         EXPECT_NE(test_support::readFile(t / "dest/Cat/sub/inner/Lista.html").find("> note.txt<br>"),
                   std::string::npos);
     }},
};

void expectOutcome(const HostileCase& c, int jobs)
{
    TempTree tree;
    test_support::makeFolders(tree / "src/Fotos");
    test_support::writeFile(tree / "src/Fotos/praia.jpg", "jpeg");
    test_support::writeFile(tree / "src/nota.txt", "x");
    test_support::makeFolders(tree / "dest");
    test_support::makeFolders(tree / "keep");
    test_support::writeFile(tree / "keep/precious.txt", "keep me");
    // Before the digests: a set-up that adds links or takes rights away would otherwise look like
    // a change made by the run.
    c.setUp(tree);
    std::vector<std::map<std::string, std::string>> before;
    for (const std::string& folder : c.unchanged)
        before.push_back(test_support::treeDigest(tree / folder));

    // The jobs option goes in front, so the case's own arguments keep their order and one table
    // serves both suites.
    std::vector<std::string> args = {"--jobs", std::to_string(jobs)};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome outcome = runInChild(args, tree.path(), {c.asNobody});

    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    EXPECT_EQ(outcome.err, replaced(c.err, tree.path()));
    // Standard output holds something exactly when a listing was written, that is with status 0 or
    // 3; with 1 or 2 it must stay empty.
    EXPECT_EQ(outcome.out.empty(), c.status != 0 && c.status != 3) << outcome.out;
    for (std::size_t k = 0; k < c.unchanged.size(); ++k)
        EXPECT_EQ(test_support::treeDigest(tree / c.unchanged[k]), before[k]) << c.unchanged[k];
    // Searched in the whole scratch tree, so a temporary left beside the source would be found as
    // well.
    EXPECT_FALSE(temporaryLeftBelow(tree.path()));
    if (c.check)
        c.check(tree);
}

class HostileTree : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileTree, SourceUnchangedAndTheOutcomeNamed)
{
    expectOutcome(GetParam(), 1);
}

// The same with eight threads: the same outcome, message and pages.
class HostileTreeEightJobs : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileTreeEightJobs, SourceUnchangedAndTheOutcomeNamed)
{
    expectOutcome(GetParam(), 8);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileTree, testing::ValuesIn(kCases), test_support::ByDescription());
INSTANTIATE_TEST_SUITE_P(Cases, HostileTreeEightJobs, testing::ValuesIn(kCases),
                         test_support::ByDescription());

// As a user's kill: the signal goes to the process, whose cleanup then ends
// it while the save that calls this waits.
[[noreturn]] void interruptThisRun(int signal)
{
    ::kill(::getpid(), signal);
    // The hook must not return, or the save would go on and replace the page. pause comes back
    // after any handled signal, hence the loop.
    for (;;)
        ::pause();
}

// A page replaced by a later run: whatever stops the save, the earlier page
// stays whole and no temporary file remains.
class Replacement : public testing::Test {
protected:
    void SetUp() override
    {
        test_support::makeFolders(tree / "dest");
        test_support::makeFolders(tree / "src");
        // Enough entries to make the page larger than 200,000 bytes, so that the 65,536 byte limit
        // of later tests cuts it off midway while small files still fit. Adding k to 100000 keeps
        // all the names equally long.
        for (int k = 0; k < 3000; ++k)
            test_support::writeFile(tree / ("src/photo-" + std::to_string(100000 + k) + ".jpg"), "");
        // A failed assertion here keeps the test body from running, so no test compares against a
        // page that was never written.
        ASSERT_EQ(runInChild(args, tree.path()).status, 0);
        earlier = test_support::readFile(tree / "dest/Cat/Lista.html");
        ASSERT_GT(earlier.size(), 200000u);
        // The next run would write a different page.
        test_support::writeFile(tree / "src/new.txt", "");
        // Taken after new.txt is added, since that change is the test's own.
        sourceBefore = test_support::treeDigest(tree / "src");
    }
    void expectEarlierPageWhole()
    {
        EXPECT_EQ(test_support::readFile(tree / "dest/Cat/Lista.html"), earlier);
        EXPECT_FALSE(temporaryLeftBelow(tree / "dest"));
        EXPECT_EQ(test_support::treeDigest(tree / "src"), sourceBefore);
    }

    TempTree tree;
    // The first run and the later ones share these, so a later run aims at the very page read into
    // `earlier`.
    const std::vector<std::string> args{"src", "dest", "Cat"};
    std::string earlier;
    std::map<std::string, std::string> sourceBefore;
};

TEST_F(Replacement, TerminatedJustBeforeThePageReplacesTheOldOne)
{
    // Only the page's name triggers the signal; files saved before it, such as the style sheet, go
    // through as usual.
    const ChildRun interrupted{false, 0, [](std::string_view name) {
                                   if (name == "Lista.html")
                                       interruptThisRun(SIGTERM);
                               }};
    const Outcome outcome = runInChild(args, tree.path(), interrupted);
    // The cleanup must let the signal end the process. If it called exit instead, the parent would
    // see a status and signal would stay 0.
    EXPECT_EQ(outcome.signal, SIGTERM);
    expectEarlierPageWhole();
}

TEST_F(Replacement, AnInterruptionErasesTheProgressLine)
{
    ChildRun interrupted{false, 0, [](std::string_view name) {
                             if (name == "Lista.html")
                                 interruptThisRun(SIGINT);
                         }};
    // The hook fires when the entries have been read and the page is about to be saved, so a
    // progress line has had its chance to appear.
    interrupted.progressOnStderr = true;
    const Outcome outcome = runInChild(args, tree.path(), interrupted);
    EXPECT_EQ(outcome.signal, SIGINT);
    // Without a progress line there would be nothing to erase and the next check would prove
    // little. It also makes sure that err is longer than the 4 characters taken from its end.
    ASSERT_NE(outcome.err.find(" entries: "), std::string::npos) << outcome.err;
    // Carriage return, then the three characters of the sequence that erases to the end of the
    // line. Being last, nothing is printed after the erasure.
    EXPECT_EQ(outcome.err.substr(outcome.err.size() - 4), "\r\033[K");
    expectEarlierPageWhole();
}

TEST_F(Replacement, FileSizeLimitFailsTheWriteAndKeepsTheOldPage)
{
    const Outcome outcome = runInChild(args, tree.path(), {false, 65536});
    EXPECT_EQ(outcome.status, 1);
    // The slash binds tighter than the plus signs, so the tree's path is joined first and then put
    // into the message.
    EXPECT_EQ(outcome.err, "ordivex-cli: Cannot write file " + tree / "dest/Cat/Lista.html: File too large\n");
    expectEarlierPageWhole();
}

TEST_F(Replacement, NewPageThatCannotBeWrittenWholeIsNotLeft)
{
    // An empty destination, so there is no earlier page to fall back on: the failed write must
    // leave no page at all, not a cut one.
    test_support::makeFolders(tree / "fresh");
    const Outcome outcome = runInChild({"src", "fresh", "Cat"}, tree.path(), {false, 65536});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "ordivex-cli: Cannot write file " + tree / "fresh/Cat/Lista.html: File too large\n");
    EXPECT_FALSE(fs::exists(tree / "fresh/Cat/Lista.html"));
    // The style sheet is below the limit and written before the page, so it stays although the run
    // fails.
    EXPECT_TRUE(fs::exists(tree / "fresh/Cat/res/estilo.css"));
    EXPECT_FALSE(temporaryLeftBelow(tree / "fresh"));
}

// A process number no process has: a child's, once it has ended.
pid_t endedProcess()
{
    // The wait is part of the result: until the parent has collected it, an ended child still
    // holds its number and would count as existing.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// A run killed outright leaves its temporaries; the next run that replaces a
// file in the same folder removes them, and only them.
TEST(LeftoverTemporaries, ALaterRunRemovesTheKilledRunsOwnAndNothingElse)
{
    TempTree tree;
    test_support::makeFolders(tree / "src/Fotos");
    test_support::writeFile(tree / "src/Fotos/a.jpg", "jpeg");
    test_support::makeFolders(tree / "dest");
    test_support::writeFile(tree / "elsewhere.txt", "kept");
    // Without details: the later run's pages and style sheets all differ.
    ASSERT_EQ(runInChild({"--depth", "1", "src", "dest", "Cat"}, tree.path()).status, 0);

    const std::string dead = ".ordivex-" + std::to_string(endedProcess()) + "-7.tmp";
    // The test process's own number, alive for the whole test, so this file looks like the
    // temporary of a run still at work.
    const std::string running = ".ordivex-" + std::to_string(::getpid()) + "-7.tmp";
    // One in each folder where the second run replaces a file: the top page, its style sheet, and
    // the same two for Fotos.
    const std::vector<std::string> removed{"dest/Cat/" + dead, "dest/Cat/res/" + dead,
                                           "dest/Cat/sub/Fotos/" + dead, "dest/Cat/sub/Fotos/res/" + dead};
    for (const std::string& file : removed)
        test_support::writeFile(tree / file, "<html>cut");
    // After the running process's file come three names that just miss the pattern: an ending
    // added, no process number, a letter in front. The last two do fit it and their process has
    // ended, but they lie in folders where the run replaces nothing.
    const std::vector<std::string> kept{"dest/Cat/" + running, "dest/Cat/.ordivex-12-7.tmp~",
                                        "dest/Cat/.ordivex--7.tmp", "dest/Cat/x.ordivex-1-7.tmp",
                                        "dest/" + dead, "src/" + dead};
    for (const std::string& file : kept)
        test_support::writeFile(tree / file, "kept");
    // Of the pattern, but not a regular file: a folder, and a link to a file outside.
    test_support::makeFolders(tree / ("dest/Cat/sub/" + dead));
    // The ending -8 keeps this name apart from the regular file with -7 in the same folder,
    // whatever number the second child got.
    const std::string linkName = ".ordivex-" + std::to_string(endedProcess()) + "-8.tmp";
    link(tree / "elsewhere.txt", tree / ("dest/Cat/" + linkName));

    // The details change every page, which makes this run replace the files and so come to clean
    // the folders.
    const Outcome outcome = runInChild({"--details", "--depth", "1", "src", "dest", "Cat"}, tree.path());
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    for (const std::string& file : removed)
        EXPECT_FALSE(fs::exists(tree / file)) << file;
    // Reading the contents back also catches a file that was emptied or rewritten instead of
    // removed.
    for (const std::string& file : kept)
        EXPECT_EQ(test_support::readFile(tree / file), "kept") << file;
    EXPECT_TRUE(fs::is_directory(tree / ("dest/Cat/sub/" + dead)));
    // Asks about the link itself; exists would follow it and say nothing about whether the link is
    // still there.
    EXPECT_TRUE(fs::is_symlink(tree / ("dest/Cat/" + linkName)));
    EXPECT_EQ(test_support::readFile(tree / "elsewhere.txt"), "kept");
}

TEST(CliOutput, FailedWriteToStdoutIsReported)
{
    TempTree tree;
    test_support::makeFolders(tree / "src");
    test_support::makeFolders(tree / "dest");
    // The top page's path, the help and the version alike.
    for (const std::string& arguments : {"'" + tree / "src" + "' '" + tree / "dest" + "' Top",
                                        std::string("--help"), std::string("--version")}) {
        SCOPED_TRACE(arguments);
        // Every write to /dev/full fails for lack of space. Output this short normally waits in a
        // buffer, so the error may only appear when that is flushed, and the program has to check
        // that too. The quotes keep the shell from splitting the paths.
        const std::string command = std::string(ORDIVEX_CLI) + " " + arguments + " >/dev/full 2>'" +
                                    tree / "err.txt" + "'";
        // std::system returns a wait status, not the exit status, so it has to be taken apart
        // before it is compared.
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(test_support::readFile(tree / "err.txt"),
                  "ordivex-cli: cannot write to standard output: No space left on device\n");
    }
}

} // namespace
