// The options behind "Mais opções..." and the folders the wizard is handed,
// without a window.

#include "pages/given_folder.h"
#include "pages/listing_options.h"
#include "pages/listing_shelf.h"
#include "pages/page_texts.h"

#include "cli/arguments.h"
#include "cli/run.h"
#include "engine/page_tree.h"
#include "engine/search_data.h"
#include "platform/exception.h"
#include "platform/path.h"
#include "case_name.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace {

using namespace listing_options;

// Joins the keys of the options that are on with "+", in the order of kRows and not the order they
// were set, so Search then Details still gives "details+search". With nothing on it gives "none",
// which keeps that result apart from an empty text in a failed case.
std::string onList(Chosen chosen)
{
    std::string list;
    for (const Row& row : kRows)
        if (chosen.on(row.option))
            list += (list.empty() ? "" : "+") + std::string(row.key);
    return list.empty() ? "none" : list;
}

// Sets each option directly, without afterToggle or completed, so a case can build a choice that
// breaks the rule of needs, such as Shelf without Search.
Chosen with(std::initializer_list<Option> on)
{
    Chosen chosen;
    for (Option option : on)
        chosen.set(option, true);
    return chosen;
}

// A table where the search page needs the sizes, to try the rule of needs on
// rows that have one.
const std::array<Row, 2> kNeeding{{
    {Option::Details, "details", "--details", "", "tamanhos e datas", std::nullopt, nullptr},
    {Option::Search, "search", "--search", "", "busca", Option::Details, nullptr},
}};

// One row of the table: a decision run by a function and its result written as text, so that
// choices, lines, captions and flags all fit one comparison.
struct Case {
    const char* what;
    // Called only in the body of the test, so nothing under test runs while the table is being
    // built or the cases are being registered.
    std::function<std::string()> actual;
    std::string expected;
};

// The rows passing kNeeding try the rule of needs on the small table above; those without a table
// argument use the real one, where Shelf needs Search. The rule works both ways: turning Shelf on
// gives "search+shelf", turning Search off takes Shelf with it, and turning Shelf off leaves
// Search on.
const Case kCases[] = {
    {"all off by default", [] { return onList(Chosen()); }, "none"},
    {"no line with all off", [] { return summaryLine(Chosen()); }, ""},
    {"line with one on", [] { return summaryLine(with({Option::Search})); }, "Opções: busca."},
    {"line with some on, in the table's order",
     [] { return summaryLine(with({Option::ExportCsv, Option::Search, Option::Details})); },
     "Opções: tamanhos e datas, busca, CSV."},
    {"line with all on",
     [] {
         // Every row of the real table is turned on, so an option added to kRows changes this line
         // and the expected text has to grow with it.
         Chosen all;
         for (const Row& row : kRows)
             all.set(row.option, true);
         return summaryLine(all);
     },
     "Opções: tamanhos e datas, busca, estante, compactados, sem pastas do sistema, CSV."},
    {"captions as the dialog shows them",
     [] {
         // Each caption is closed by a bar, the last one too, so a changed order, a missing row or
         // a stray space shows up in the one comparison.
         std::string captions;
         for (const Row& row : kRows)
             captions += std::string(row.caption) + "|";
         return captions;
     },
     "Mostrar tamanhos e datas|Criar página de busca|Incluir na estante|Listar o conteúdo de arquivos compactados|"
     "Omitir pastas do sistema|Exportar a lista (CSV)|"},
    {"toggling one on leaves the other", [] { return onList(afterToggle(Chosen(), Option::Search, true)); },
     "search"},
    {"toggling one off leaves the other",
     [] { return onList(afterToggle(with({Option::Details, Option::Search}), Option::Details, false)); }, "search"},
    {"an option on turns on what it needs",
     [] { return onList(afterToggle(Chosen(), Option::Search, true, kNeeding)); }, "details+search"},
    {"an option off turns off what needs it",
     [] { return onList(afterToggle(with({Option::Details, Option::Search}), Option::Details, false, kNeeding)); },
     "none"},
    {"what is needed stays when the needing one goes off",
     [] { return onList(afterToggle(with({Option::Details, Option::Search}), Option::Search, false, kNeeding)); },
     "details"},
    {"a stored choice breaking a rule is made whole",
     [] { return onList(completed(with({Option::Search}), kNeeding)); }, "details+search"},
    {"the real table needs nothing of what it lacks",
     [] { return onList(completed(with({Option::Search}))); }, "search"},
    {"the shelf turned on turns on the search",
     [] { return onList(afterToggle(with({Option::Details}), Option::Shelf, true)); }, "details+search+shelf"},
    {"the search turned off turns off the shelf",
     [] { return onList(afterToggle(with({Option::Search, Option::Shelf}), Option::Search, false)); }, "none"},
    {"the shelf turned off leaves the search",
     [] { return onList(afterToggle(with({Option::Search, Option::Shelf}), Option::Shelf, false)); }, "search"},
    {"a stored shelf without the search is made whole",
     [] { return onList(completed(with({Option::Shelf}))); }, "search+shelf"},

    {"the shelf's data folder refused as the name with the shelf",
     [] { return std::string(listing_shelf::nameRefusal(with({Option::Search, Option::Shelf}), "estante")); },
     std::string(page_texts::kShelfNameRefusal)},
    {"the shelf's data folder is a name like any without the shelf",
     [] { return std::string(listing_shelf::nameRefusal(with({Option::Search}), "estante")); }, ""},
    {"only that very name is the shelf's, as the batch command has it",
     [] { return std::string(listing_shelf::nameRefusal(with({Option::Search, Option::Shelf}), "Estante")); }, ""},
    {"nothing left out of the shelf tells nothing", [] { return listing_shelf::refusalsText({}); }, ""},
    {"each listing left out of the shelf on a line of its own",
     [] { return listing_shelf::refusalsText({{"Fotos", "busca/dados-1: its digest is not the one recorded"},
                                              {"<b>&", "busca/registro.txt: no such file"}}); },
     "A listagem 'Fotos' ficou fora da busca da estante: busca/dados-1: its digest is not the one recorded\n"
     "A listagem '<b>&' ficou fora da busca da estante: busca/registro.txt: no such file"},

    {"remembered true", [] { return std::to_string(flagFromText("true").value_or(false)); }, "1"},
    {"remembered false", [] { return std::to_string(flagFromText("false").value_or(true)); }, "0"},
    {"remembered damaged value is no value", [] { return std::to_string(flagFromText("tru").has_value()); }, "0"},
    {"remembered number is no value", [] { return std::to_string(flagFromText("1").has_value()); }, "0"},
    {"remembered empty is no value", [] { return std::to_string(flagFromText("").has_value()); }, "0"},
    {"a flag written reads back",
     [] { return std::to_string(*flagFromText(flagText(true))) + std::to_string(*flagFromText(flagText(false))); },
     "10"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const Case& row, std::ostream* out)
{
    *out << row.what;
}

class ListingOptions : public testing::TestWithParam<Case> {};

TEST_P(ListingOptions, decides)
{
    EXPECT_EQ(GetParam().actual(), GetParam().expected);
}

// Makes one test of each row. The descriptions serve to name the tests, and GoogleTest refuses two
// equal names in a suite, so keep them distinct.
INSTANTIATE_TEST_SUITE_P(Table, ListingOptions, testing::ValuesIn(kCases), test_support::ByDescription());

// The dialog's boxes: shown, clicked, and a toolkit that reports the changes
// made in code as clicks.
TEST(ListingOptionsBoxes, followTheClicksAndNotTheirOwnChanges)
{
    // Stands in for the toolkit's check boxes, one for each row of kRows and in the same order.
    // The view reads and writes them only through the two functions it is given.
    std::array<bool, kOptionCount> boxes{};
    int reportedClicks = 0;
    // The writing function has to call back into the view, which does not exist yet when the
    // function is made. The pointer is filled right after construction and before show, the first
    // call here that has to change a box.
    OptionBoxes* seen = nullptr;
    OptionBoxes view([&](std::size_t row) { return boxes[row]; },
                     [&](std::size_t row, bool on) {
                         // Only a real change reports a click. The box is stored before clicked is
                         // called, so a nested write of the same value finds no difference and the
                         // recursion ends.
                         if (boxes[row] != on) {
                             boxes[row] = on;
                             ++reportedClicks;
                             seen->clicked(row);
                         }
                     });
    seen = &view;
    view.show(with({Option::Search}));
    EXPECT_EQ(onList(view.chosen()), "search");
    // Showing Search on boxes that are all off changes one box, so one click comes back. The view
    // must not treat it as the user's, and the choice above stays "search".
    EXPECT_EQ(reportedClicks, 1);
    // Written straight into the array, past the writing function, so no click is reported by
    // itself; the next line makes the call a toolkit would make after the user's tick.
    boxes[0] = true; // the user ticks the first box
    view.clicked(0);
    EXPECT_EQ(onList(view.chosen()), "details+search");
    // Two boxes are on at this point, so clearing them reports clicks while the view is halfway
    // through its own change. The choice must still end up empty.
    view.show(Chosen());
    EXPECT_EQ(onList(view.chosen()), "none");
}

// Each row asks the run for exactly what its batch command arguments ask for.
TEST(ListingOptionsRows, runAsTheBatchCommandArguments)
{
    test_support::TempTree tree;
    test_support::makeFolders(tree / "source");
    exclusion::Rules noRules;
    // The options with nothing chosen: checked to ask for nothing extra, then kept as the baseline
    // for the settings that no row may touch.
    const listing::Options none = applied(Chosen(), listing::Options(), noRules);
    EXPECT_FALSE(none.details || none.search || none.archives || none.exclusions != nullptr || !none.exports.empty());
    for (const Row& row : kRows) {
        SCOPED_TRACE(std::string(row.key));
        std::vector<std::string> args;
        std::string_view rest = row.arguments;
        // Splits the row's arguments at single spaces. In the last piece find gives npos, so
        // substr takes all that is left and rest becomes empty, which ends the loop. A row with no
        // arguments adds none, while two spaces in a row would add an empty argument.
        while (!rest.empty()) {
            const std::size_t space = rest.find(' ');
            args.emplace_back(rest.substr(0, space));
            rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        }
        // Source, destination and name come after the options, in the same order as in the batch
        // runs of the shelf test below.
        for (const std::string& positional : {tree / "source", tree.path(), std::string("x")})
            args.push_back(positional);
        cli::Arguments parsed;
        std::string error;
        // Fatal, because every comparison below reads parsed, which means nothing after a failed
        // parse. The trace above names the row.
        ASSERT_TRUE(cli::parseArguments(args, tree.path(), parsed, error)) << error;

        // Fresh rules for each row, so that what one option adds to them cannot carry over into
        // the next.
        exclusion::Rules rules;
        const listing::Options options = applied(with({row.option}), listing::Options(), rules);
        EXPECT_EQ(options.details, parsed.details);
        EXPECT_EQ(options.search, parsed.search);
        // The search page has to be filled in exactly when the search is on; a flag without its
        // page, or a page without its flag, fails here.
        EXPECT_EQ(options.search, !options.searchPage.empty());
        EXPECT_EQ(options.archives, parsed.archives);
        // The wizard's side says "no rules" with a null pointer and the batch side with an empty
        // set, so the two are matched on that before any rule is asked.
        EXPECT_EQ(options.exclusions != nullptr, !parsed.exclusions.empty());
        if (options.exclusions != nullptr) {
            // The two sets of rules are compared by their answers and not by their contents.
            // "Fotos" is there as an ordinary name, beside names that systems make for themselves.
            for (const char* name : {"$RECYCLE.BIN", "thumbs.db", "Fotos", "lost+found"}) {
                EXPECT_EQ(options.exclusions->leavesOut("", name, true), parsed.exclusions.leavesOut("", name, true))
                    << name;
            }
        }
        // The options keep a list of formats where the parsed arguments keep a flag for each, so
        // this turns the list into a flag. It is generic to leave the type of the list open.
        const auto exports = [](const auto& formats, export_records::Format format) {
            return std::find(formats.begin(), formats.end(), format) != formats.end();
        };
        EXPECT_EQ(exports(options.exports, export_records::Format::Csv), parsed.exportCsv);
        EXPECT_EQ(exports(options.exports, export_records::Format::JsonLines), parsed.exportJson);
        // The shelf is rebuilt after the listing, not by it.
        EXPECT_EQ(with({row.option}).on(Option::Shelf), parsed.shelf);
        // No row may change these three as a side effect, so they are held against the baseline
        // and not against the parsed arguments.
        EXPECT_EQ(options.listFiles, none.listFiles);
        EXPECT_EQ(options.depth, none.depth);
        EXPECT_EQ(options.jobs, none.jobs);
    }
}

// The shelf a wizard rebuilds is the batch command's, byte for byte, and
// leaves out of its search the listings the batch command leaves out.
TEST(ListingShelf, rebuildsAsTheBatchCommand)
{
    test_support::TempTree tree;
    test_support::makeFolders(tree / "source/Fotos");
    test_support::writeFile(tree / "source/Fotos/praia.jpg", "x");
    const std::string destination = tree / "destino";
    test_support::makeFolders(destination);
    // Runs the batch command inside this process, with temporary files as its two outputs, and
    // gives back its exit status. The error text is collected only when a string is passed for it.
    const auto batch = [&](std::vector<std::string> args, std::string* errText = nullptr) {
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        const int status = cli::run(args, tree.path(), out, err, false);
        std::fclose(out);
        if (errText != nullptr) {
            // The command leaves the position at the end of what it wrote, so without going back
            // the loop would read nothing. The loop's c is an int so that EOF stays distinct from
            // a byte of 0xFF.
            std::rewind(err);
            errText->clear();
            for (int c; (c = std::fgetc(err)) != EOF;)
                errText->push_back(static_cast<char>(c));
        }
        std::fclose(err);
        return status;
    };
    ASSERT_EQ(batch({"--quiet", "--search", tree / "source", destination, "Bom"}), 0);
    ASSERT_EQ(batch({"--quiet", "--search", tree / "source", destination, "Danificado"}), 0);
    const std::string piece = destination + "/Danificado/" + std::string(page_tree::kSearchDataFolder) + "/" +
                              search_data::pieceName(1);
    // One byte more makes this piece differ from what the listing was saved with, so "Danificado"
    // has to be refused while "Bom" stays in the shelf.
    test_support::writeFile(piece, test_support::readFile(piece) + "x");
    const std::string shelfPage = destination + "/" + std::string(page_tree::kShelfPageFile);

    // Without the Shelf option the rebuild does nothing: it reports no refusal, though a damaged
    // listing is already there, and it writes no page.
    EXPECT_TRUE(listing_shelf::rebuild(with({Option::Search}), destination).empty());
    EXPECT_FALSE(std::filesystem::exists(shelfPage));

    const std::vector<shelf::Refusal> refused = listing_shelf::rebuild(with({Option::Search, Option::Shelf}), destination);
    // Fatal, since refused[0] is read next and again in the check of the batch command's message.
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].listing, "Danificado");
    // Taken before the batch command runs over the same folder. The later comparison then shows
    // that rebuilding over the wizard's shelf changes nothing at all.
    const std::map<std::string, std::string> byWizard = test_support::snapshot(destination);
    EXPECT_TRUE(byWizard.count(std::string(page_tree::kShelfPageFile)) == 1);

    std::string said;
    // Status 3 goes with a shelf that was built but had a listing left out. The message comes even
    // with --quiet and carries the same reason the wizard was given.
    EXPECT_EQ(batch({"--quiet", "--shelf", destination}, &said), 3);
    EXPECT_NE(said.find("'Danificado': " + refused[0].reason + "; it is left out of the shelf"), std::string::npos)
        << said;
    EXPECT_EQ(test_support::snapshot(destination), byWizard);

    // A shelf that cannot be written fails the run.
    std::filesystem::remove(shelfPage);
    // A folder in the page's place cannot be replaced by a file. The page has to be removed first,
    // because a folder cannot be made where a file stands.
    test_support::makeFolders(shelfPage);
    EXPECT_THROW(listing_shelf::rebuild(with({Option::Search, Option::Shelf}), destination), platform::Exception);
}

TEST(GivenFolder, fromTheCommandLine)
{
    test_support::TempTree tree;
    test_support::makeFolders(tree / "Fotos de férias");
    test_support::writeFile(tree / "a file", "x");
    const std::string folder = tree / "Fotos de férias";
    const std::string sep(1, platform::kPathSeparator);
    // An empty expected text means the argument gives no folder: it is missing, is a file, is
    // empty, or holds a zero byte. That last row matters because a system call would stop at the
    // zero and see only the valid folder before it. The absolute rows leave current empty, as only
    // a relative argument needs it.
    struct Given {
        std::string argument;
        std::string current;
        std::string expected;
    } cases[] = {
        {folder, "", folder},
        {folder + sep, "", folder},
        {folder + sep + sep, "", folder},
        {"Fotos de férias", tree.path(), folder},
        {"Fotos de férias" + sep, tree.path(), folder},
        {tree / "missing", "", ""},
        {tree / "a file", "", ""},
        {"", tree.path(), ""},
        {std::string(folder + sep + '\0' + "x"), "", ""},
    };
    for (const Given& given : cases)
        EXPECT_EQ(given_folder::fromArgument(given.argument, given.current), given.expected) << given.argument;
}

TEST(GivenFolder, rootsKeepTheirSeparator)
{
#ifdef _WIN32
    // Explorer hands over a drive as "%1" makes it: R:\ or, quoted, R:".
    for (const char* argument : {"Z:\\", "Z:", "Z:\"", "Z:/"})
        EXPECT_EQ(given_folder::fromArgument(argument, "C:\\"), "Z:\\") << argument;
#else
    // Trailing separators are cut from other folders, but cutting the last one here would leave an
    // empty path, so "/" and "//" both give "/".
    EXPECT_EQ(given_folder::fromArgument("/", "/tmp"), "/");
    EXPECT_EQ(given_folder::fromArgument("//", "/tmp"), "/");
#endif
}

TEST(GivenFolder, rememberedDestination)
{
    test_support::TempTree tree;
    test_support::makeFolders(tree / "Catálogos");
    test_support::writeFile(tree / "a file", "x");
    const std::string folder = tree / "Catálogos";
    EXPECT_EQ(given_folder::rememberedDestination(folder), folder);
    // Each of these gives an empty text, not an error. The relative "Catálogos" is refused
    // although a folder of that name exists in the tree, since no current folder is passed to
    // resolve it against.
    for (const std::string& damaged :
         {std::string(), tree / "missing", tree / "a file", std::string("Catálogos"),
          std::string(folder + '\0'), std::string("\xff\xfe garbage")})
        EXPECT_EQ(given_folder::rememberedDestination(damaged), "") << damaged;
}

} // namespace
