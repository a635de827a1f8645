#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "frame/host_positions.h"

namespace {

using rptlink::file_offset;

TEST(HostPositions, AreHandedBackOnlyWithinTheRangeOfInt)
{
    const struct {
        file_offset offset;
        std::optional<int> position;
    } cases[] = {
        {0, 0},
        {41992, 41992},
        {INT_MAX, INT_MAX},
        {file_offset{INT_MAX} + 1, std::nullopt},  // would wrap to INT_MIN
        {file_offset{1} << 32, std::nullopt},      // would wrap to 0 and start the walk again
        {(file_offset{1} << 32) + 41992, std::nullopt},
        {-1, std::nullopt},  // the stream could not tell
    };
    for (const auto &c : cases)
        EXPECT_EQ(rptlink::host_position(c.offset), c.position) << c.offset;
}

}  // namespace
