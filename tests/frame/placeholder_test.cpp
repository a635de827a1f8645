/*
 * Checks the in-place replacement of a token in a template line, once or throughout. Each table
 * row gives one line with both expected results, so the two functions are compared on the same
 * input. Their result says whether the token occurred at all.
 */
#include <gtest/gtest.h>

#include "frame/placeholder.h"

namespace {

using rptlink::substitute_placeholder;
using rptlink::substitute_placeholder_all;

struct substitution_case {
    const char *line;
    const char *token;
    const char *value;
    const char *first;     // after substitute_placeholder
    const char *every;     // after substitute_placeholder_all
    bool found;
};

class Substitution : public ::testing::TestWithParam<substitution_case> {};

TEST_P(Substitution, ReplacesFirstOrEveryOccurrence)
{
    const substitution_case &c = GetParam();
    std::string first = c.line;
    EXPECT_EQ(substitute_placeholder(first, c.token, c.value), c.found);
    EXPECT_EQ(first, c.first);
    // A fresh copy, since the first call may already have changed its string.
    std::string every = c.line;
    EXPECT_EQ(substitute_placeholder_all(every, c.token, c.value), c.found);
    EXPECT_EQ(every, c.every);
}

// Without a match the line stays as it was; the search minds case, so _a_ is not _A_. An empty
// value removes the token but keeps the line end.
INSTANTIATE_TEST_SUITE_P(
    TemplateLines, Substitution,
    ::testing::Values(
        substitution_case{"no token here\n", "_A_", "x", "no token here\n", "no token here\n", false},
        substitution_case{"1_A_2_A_3\n", "_A_", "x", "1x2_A_3\n", "1x2x3\n", true},
        substitution_case{"_A_rest\n", "_A_", "value", "valuerest\n", "valuerest\n", true},
        substitution_case{"rest_A_\n", "_A_", "value", "restvalue\n", "restvalue\n", true},
        substitution_case{"_A_\r\n", "_A_", "", "\r\n", "\r\n", true},
        // A value holding the token is not searched again.
        substitution_case{"a_A_b_A_c\n", "_A_", "<_A_>", "a<_A_>b_A_c\n", "a<_A_>b<_A_>c\n", true},
        substitution_case{"case _a_ differs\n", "_A_", "x", "case _a_ differs\n", "case _a_ differs\n", false}));

// The line grows from 512 characters to 2501, so the result cannot be held to the length it had.
TEST(Substitution, GrowsPastTheTemplateLineBuffer)
{
    std::string line(500, '-');
    line += "_ITEM_NAME_\n";
    std::string value(2000, 'n');
    EXPECT_TRUE(substitute_placeholder(line, "_ITEM_NAME_", value));
    EXPECT_EQ(line, std::string(500, '-') + value + "\n");
}

}  // namespace
