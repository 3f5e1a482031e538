#include "engine/Dirlist.h"

#include <gtest/gtest.h>

TEST(Sort, Placeholder) { DirList d("/"); d.sort(); EXPECT_EQ(d.count, 0); }
