#include <gtest/gtest.h>

#include "support/fixtures.h"

namespace {

TEST(ListLibrary, UnknownHandleReadsAsEmpty)
{
    EXPECT_EQ(list2_length(987654321), 0);
    EXPECT_EQ(list2_get_item(987654321, 0, nullptr), nullptr);
}

}  // namespace
