// Which names a save's temporaries have, as a later run tells them from
// everything else in a page folder.

#include "platform/temporary_name.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct NameCase {
    const char* name;
    // Empty for a name that must not be read as a temporary, so the table can hold accepted and
    // rejected names side by side.
    std::optional<std::uint64_t> process;
};

TEST(TemporaryName, OnlyTheSavesOwnPatternNamesAProcess)
{
    // The counter 18446744073709551615 is 2^64 - 1, the largest a 64-bit number holds, and is
    // still accepted. The process number 99999999999999999999 is above that limit and must give no
    // process, not a wrapped one.
    const NameCase cases[] = {
        {".ordivex-4242-0.tmp", 4242},
        {".ordivex-1-18446744073709551615.tmp", 1},
        {".ordivex-4242-.tmp", std::nullopt},
        {".ordivex--1.tmp", std::nullopt},
        {".ordivex-42a-1.tmp", std::nullopt},
        {".ordivex-42-1.tmp.html", std::nullopt},
        {".ordivex-42-1-2.tmp", std::nullopt},
        {".ordivex-+42-1.tmp", std::nullopt},
        {".ordivex-99999999999999999999-1.tmp", std::nullopt},
        {"ordivex-42-1.tmp", std::nullopt},
        {"Lista.html", std::nullopt},
        {".ordivex-.tmp", std::nullopt},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(platform::temporary_name::processOf(c.name), c.process) << c.name;
    // Holds make and processOf to one pattern: the first argument must come back out.
    EXPECT_EQ(platform::temporary_name::processOf(platform::temporary_name::make(77, 3)), 77u);
}

} // namespace
