// Page order of a table: kind mark first (folders before files), then the name
// as unsigned bytes, a name that is a prefix of another first.

#include "engine/Dirlist.h"
#include "case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace {

using test_support::PrintTo;

using Entries = std::vector<std::pair<std::string, std::string>>; // name, kind

// Adds the entries in the order given and does not sort, so a test can look at the table before
// and after sort().
DirList tableOf(const Entries& entries)
{
    DirList table("/source");
    for (const auto& [name, kind] : entries)
        table.add(name, kind);
    return table;
}

// Copies the table out by position through its public accessors, so that a whole order can be
// compared, and printed on failure, as one value.
Entries entriesOf(const DirList& table)
{
    Entries entries;
    for (std::int32_t i = 0; i < table.count(); ++i)
        entries.emplace_back(table.nameAt(i), table.kindAt(i));
    return entries;
}

// The pairwise exchange pass the page order is defined by: for every i, every
// j below it, swap when entry i precedes entry j.
// The keys are built and compared whole, as unsigned bytes, the way the
// definition states it, independently of the table's own comparison.
Entries exchangeSorted(Entries entries)
{
    // The mark is one byte, so putting it before the name makes it decide first: "A" + "zzz" comes
    // before "B" + "AAA.txt". As unsigned bytes, 0xC3 ranks above "z" (0x7A).
    auto key = [](const std::pair<std::string, std::string>& entry) {
        std::string k = entry.second + entry.first;
        return std::basic_string<unsigned char>(k.begin(), k.end());
    };
    // After each round of i, the entries from 0 to i are in order. With c, b, a: i = 1 gives b, c,
    // a; i = 2 swaps a with b, then b with c, and leaves a, b, c. Equal keys are not swapped,
    // which cannot show because such entries are identical.
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (key(entries[i]) < key(entries[j]))
                std::swap(entries[i], entries[j]);
    return entries;
}

// The entries as they are added and the order expected after sort(); both lists must hold the same
// entries.
struct OrderCase {
    const char* what;
    Entries added;
    Entries sorted;
};

class PageOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(PageOrder, SortsAsTheKeyOrderSays)
{
    DirList table = tableOf(GetParam().added);
    table.sort();
    EXPECT_EQ(entriesOf(table), GetParam().sorted);
    EXPECT_EQ(table.count(), static_cast<std::int32_t>(GetParam().sorted.size()));
}

// Mark "A" is a folder and "B" a file. The names are chosen by byte value: space 0x20, "#" 0x23
// and "-" 0x2D all lie below "." 0x2E, so they come before "..", and "a10" precedes "a9" because
// "1" is below "9".
const OrderCase kOrderCases[] = {
    {"empty table stays empty", {}, {}},
    {"folder before file whatever the names",
     {{"AAA.txt", "B"}, {"zzz", "A"}},
     {{"zzz", "A"}, {"AAA.txt", "B"}}},
    {"upper case before lower case", {{"abc", "B"}, {"Readme", "B"}}, {{"Readme", "B"}, {"abc", "B"}}},
    {"digits compare as bytes, not numbers", {{"a9", "A"}, {"a10", "A"}}, {{"a10", "A"}, {"a9", "A"}}},
    {"a prefix sorts first", {{"abc", "B"}, {"ab", "B"}, {"a", "B"}}, {{"a", "B"}, {"ab", "B"}, {"abc", "B"}}},
    {"dot-dot first among folders",
     {{"Fotos", "A"}, {"..", "A"}, {"2005", "A"}},
     {{"..", "A"}, {"2005", "A"}, {"Fotos", "A"}}},
    {"a name starting below the full stop goes before dot-dot",
     {{"..", "A"}, {"#tmp", "A"}, {" space", "A"}, {"-x", "A"}},
     {{" space", "A"}, {"#tmp", "A"}, {"-x", "A"}, {"..", "A"}}},
    {"bytes from 0x80 up after ASCII, unsigned",
     {{"\xC3\xA9t\xC3\xA9", "B"}, {"zebra", "B"}, {"Zulu", "B"}},
     {{"Zulu", "B"}, {"zebra", "B"}, {"\xC3\xA9t\xC3\xA9", "B"}}},
    {"already sorted stays", {{"..", "A"}, {"a", "A"}, {"b", "B"}}, {{"..", "A"}, {"a", "A"}, {"b", "B"}}},
    {"reverse order", {{"c", "B"}, {"b", "B"}, {"a", "A"}}, {{"a", "A"}, {"b", "B"}, {"c", "B"}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PageOrder, testing::ValuesIn(kOrderCases), test_support::ByDescription());

TEST(Precedes, IsStrictAndComparesMarkThenName)
{
    // The keys are "Ab", "Ba" and "Ab": the first precedes the second by its mark although its
    // name is the later one.
    DirList table = tableOf({{"b", "A"}, {"a", "B"}, {"b", "A"}});
    EXPECT_TRUE(table.precedes(0, 1));
    EXPECT_FALSE(table.precedes(1, 0));
    EXPECT_FALSE(table.precedes(0, 2)); // equal keys: neither precedes
    EXPECT_FALSE(table.precedes(2, 0));
}

TEST(Sort, MoreThanAThousandEntriesAreAllKeptInOrder)
{
    constexpr int kEntries = 2500;
    DirList table("/source");
    // Numbers run downwards and every seventh entry is a folder, so both the marks and the names
    // have to be reordered.
    for (int i = kEntries - 1; i >= 0; --i)
        table.add("photo" + std::to_string(i) + ".jpg", i % 7 == 0 ? "A" : "B");
    ASSERT_EQ(table.count(), kEntries);
    table.sort();
    ASSERT_EQ(table.count(), kEntries);
    // All names differ, so each neighbour must strictly precede the next. An entry copied over
    // another would leave two equal neighbours and fail here, even though the count still matched.
    for (std::int32_t i = 1; i < table.count(); ++i)
        ASSERT_TRUE(table.precedes(i - 1, i)) << "at " << i << ": " << table.nameAt(i - 1) << ", " << table.nameAt(i);
}

TEST(Sort, MatchesTheExchangePassOnRandomTables)
{
    // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing
    // round can be repeated.
    std::mt19937 random(20261222);
    // The last three bytes are drawn one at a time, so names are often not valid UTF-8; the order
    // must hold for any bytes.
    const std::string alphabet = std::string("aAzZ09.- #_") + "\xC3\xA9\xFF";
    for (int round = 0; round < 200; ++round) {
        Entries entries;
        // From 0 to 39 entries with names of 0 to 3 bytes, so empty tables, empty names and
        // prefixes all turn up.
        const int size = static_cast<int>(random() % 40);
        for (int k = 0; k < size; ++k) {
            std::string name;
            const int length = static_cast<int>(random() % 4);
            for (int c = 0; c < length; ++c)
                name.push_back(alphabet[random() % alphabet.size()]);
            entries.emplace_back(name, random() % 2 ? "A" : "B"); // duplicates are likely
        }
        DirList fast = tableOf(entries);
        fast.sort();
        ASSERT_EQ(entriesOf(fast), exchangeSorted(entries)) << "round " << round;
    }
}

} // namespace
