#pragma once
// Symbolic links for the tests of hostile trees. Windows makes them only with
// a right most accounts lack, and Wine not at all, so there a test that needs
// one is skipped, with the reason, instead of failing; elsewhere a link that
// cannot be made fails the test.

#include <gtest/gtest.h>

#include <string>

namespace test_support {

// A link at `link` to `target`, which is taken relative to the link's folder.
bool makeLink(const std::string& target, const std::string& link);

} // namespace test_support

#ifdef _WIN32
#define ASSERT_LINK(target, link)                                                                  \
    do {                                                                                           \
        if (!test_support::makeLink(target, link))                                                 \
            GTEST_SKIP() << "this system cannot make symbolic links here";                         \
    } while (false)
#else
#define ASSERT_LINK(target, link) ASSERT_TRUE(test_support::makeLink(target, link)) << (link)
#endif
