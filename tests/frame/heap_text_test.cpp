#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "frame/heap_text.h"

namespace {

struct status_case {
    std::size_t length;  // of the page text, status character included
    char status;
};

void PrintTo(const status_case &c, std::ostream *out) { *out << "length " << c.length; }

class StatusCharacter : public ::testing::TestWithParam<status_case> {};

TEST_P(StatusCharacter, CountsTheBuffersTheHostMustAllow)
{
    EXPECT_EQ(rptlink::status_character(GetParam().length), GetParam().status)
        << "length " << GetParam().length;
}

// "1" up to 6100 characters, else the smallest count n >= 2 with n * 6100 >= length + 4000.
INSTANTIATE_TEST_SUITE_P(Lengths, StatusCharacter,
                         ::testing::Values(status_case{1, '1'}, status_case{6100, '1'},
                                           status_case{6101, '2'}, status_case{8200, '2'},
                                           status_case{8201, '3'}, status_case{14300, '3'},
                                           status_case{14301, '4'}, status_case{50900, '9'},
                                           status_case{50901, '0' + 10},
                                           status_case{100000, '0' + 18},
                                           // the count stops at the last byte value instead of
                                           // wrapping round to NUL and beyond
                                           status_case{207 * 6100 - 4000, static_cast<char>(255)},
                                           status_case{207 * 6100 - 3999, static_cast<char>(255)},
                                           status_case{10'000'000, static_cast<char>(255)}));

TEST(HeapText, CopiesAreReleasedWithFree)
{
    char *copy = rptlink::to_heap_text("2page text\n");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "2page text\n");
    std::free(copy);

    char *empty = rptlink::to_heap_text("");
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");
    std::free(empty);

    // Only the view's characters are copied, not what follows them.
    const std::string text = "1abc-rest";
    char *part = rptlink::to_heap_text(std::string_view(text).substr(0, 4));
    ASSERT_NE(part, nullptr);
    EXPECT_STREQ(part, "1abc");
    std::free(part);
}

}  // namespace
