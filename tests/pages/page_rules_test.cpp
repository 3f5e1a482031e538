// The pages' rules, without a window: one row per decision a page makes.

#include "pages/page_rules.h"
#include "platform/path.h"
#include "case_name.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

using namespace page_rules;

std::string onOff(bool value)
{
    return value ? "on" : "off";
}

// A path written with "/" as this platform joins it.
std::string native(std::string path)
{
    // Applied to the input and to the expected text alike, so one row serves every system: with a
    // backslash as separator "/d/Fotos" becomes "\d\Fotos", and where the separator is "/" nothing
    // changes.
    for (char& c : path)
        if (c == '/')
            c = platform::kPathSeparator;
    return path;
}

// Puts both fields in one text, so a row checks them together: leaving sub-folders out at depth 3
// has to give "off 0", and a control that is disabled but keeps its 3 fails.
std::string depth(DepthControls controls)
{
    return onOff(controls.enabled) + " " + std::to_string(controls.depth);
}

// Every decision is reduced to text, flags and numbers included, so that one comparison serves the
// whole table.
struct Case {
    const char* what;
    std::function<std::string()> actual;
    std::string expected;
};

// Two rules for depth are easy to mix up. A step is held within 0 to kMaxDepth, so 2 plus a jump
// of 1 << 30 gives 4, and the sum must not overflow on the way. A text out of range is not held to
// the nearest end but reads as 0, so "9" gives 0 and not 4. For Continuar, the first argument is
// its present state: once on, it stays on even when the name is emptied.
const Case kCases[] = {
    {"page 1 shows an empty folder and no Continuar",
     [] { return std::string(kSourcePageReset.folder) + "|" + onOff(kSourcePageReset.continueEnabled); }, "|off"},

    {"page 2 resets every setting",
     [] {
         // The fields are joined by bars as name, destination, files, sub-folders and Continuar.
         // "||on|off|off" therefore means two empty texts, files listed, and the other two off.
         const SettingsPageReset r = kSettingsPageReset;
         return std::string(r.name) + "|" + std::string(r.destination) + "|" + onOff(r.listFiles) + "|" +
                onOff(r.subFolders) + "|" + onOff(r.continueEnabled);
     },
     "||on|off|off"},
    {"page 2 name alone", [] { return onOff(continueAfterSettingsChange(false, "Fotos", "")); }, "off"},
    {"page 2 destination alone", [] { return onOff(continueAfterSettingsChange(false, "", "/d")); }, "off"},
    {"page 2 both filled", [] { return onOff(continueAfterSettingsChange(false, "Fotos", "/d")); }, "on"},
    {"page 2 name emptied afterwards keeps Continuar",
     [] { return onOff(continueAfterSettingsChange(true, "", "/d")); }, "on"},

    {"depth usable while entering sub-folders", [] { return depth(depthAfterSubFoldersClick(true, 3)); }, "on 3"},
    {"depth back to 0 when sub-folders are left out",
     [] { return depth(depthAfterSubFoldersClick(false, 3)); }, "off 0"},
    {"depth steps up", [] { return std::to_string(depthAfterStep(0, 1)); }, "1"},
    {"depth stops at the deepest level", [] { return std::to_string(depthAfterStep(kMaxDepth, 1)); }, "4"},
    {"depth stops at 0", [] { return std::to_string(depthAfterStep(0, -1)); }, "0"},
    {"depth a large jump stays in range", [] { return std::to_string(depthAfterStep(2, 1 << 30)); }, "4"},
    {"depth read from its text", [] { return std::to_string(depthFromText("3")); }, "3"},
    {"depth text not a number reads as 0", [] { return std::to_string(depthFromText("x")); }, "0"},
    {"depth empty text reads as 0", [] { return std::to_string(depthFromText("")); }, "0"},
    {"depth text with a tail reads as 0", [] { return std::to_string(depthFromText("2a")); }, "0"},
    {"depth out of range reads as 0", [] { return std::to_string(depthFromText("9")); }, "0"},

    {"page 3 folder", [] { return resultFolder(native("/d"), "Fotos"); }, native("/d/Fotos")},
    {"page 3 folder under a root doubles the separator", [] { return resultFolder(native("/"), "Fotos"); }, native("//Fotos")},
    {"page 3 page", [] { return resultPage(native("/d/Fotos")); }, native("/d/Fotos/Lista.html")},

    {"error text gets a full stop", [] { return exceptionText("Cannot create file /x"); }, "Cannot create file /x."},
    {"error text ending in a full stop", [] { return exceptionText("Done."); }, "Done."},
    {"error text ending in a dash", [] { return exceptionText("a -"); }, "a -"},
    {"error text ending in a slash", [] { return exceptionText("a/"); }, "a/."},
    {"error text ending beyond ASCII", [] { return exceptionText("ação"); }, "ação."},
    {"empty error text stays empty", [] { return exceptionText(""); }, ""},

    {"progress line", [] { return progressLine(2, 15, "/b/Fotos"); }, "2 diretórios, 15 itens: /b/Fotos"},
    {"progress line in the singular", [] { return progressLine(1, 1, "/b"); }, "1 diretório, 1 item: /b"},
    {"progress line hides control characters", [] { return progressLine(0, 0, "a\nb\x7f"); }, "0 diretórios, 0 itens: a?b?"},
};

// Test listings name a case by its description, not by its bytes.
void PrintTo(const Case& row, std::ostream* out)
{
    *out << row.what;
}

// Adds nothing of its own: the rows share no state, so they can run in any order or singly.
class PageRules : public testing::TestWithParam<Case> {};

TEST_P(PageRules, decides)
{
    // The decision is made here and not when the table is built, so a crash or an exception
    // belongs to the row that caused it.
    EXPECT_EQ(GetParam().actual(), GetParam().expected);
}

// Without this line the test above would have no rows to run. The descriptions also tell the tests
// apart, so two rows must not share one.
INSTANTIATE_TEST_SUITE_P(Table, PageRules, testing::ValuesIn(kCases), test_support::ByDescription());

} // namespace
