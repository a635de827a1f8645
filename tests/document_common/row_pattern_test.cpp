#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "document_common/placeholder_text.h"
#include "document_common/row_pattern.h"

namespace {

using rptlink::placeholder_text;
using rptlink::row_fill;
using rptlink::row_pattern;

const std::vector<std::string_view> tokens{
    "_LEAF1_", "_ITEM_NUM_", "_TARGET_MAXI_", "_MAXI_BLOCK_LINK_",
    "_TARGET_BULK_", "_BULK_LINK_", "_TARGET_DATA_", "_ITEM_PAGE_LINK_",
};

// Row pieces: tags, tokens, broken tokens and plain text.
const std::vector<std::string_view> row_fragments{
    "_LEAF1_", "_ITEM_NUM_", "_TARGET_MAXI_", "_MAXI_BLOCK_LINK_", "_TARGET_BULK_", "_BULK_LINK_",
    "_TARGET_DATA_", "_ITEM_PAGE_LINK_", "<TD>", "<a href=\"#", "\">", "</a>", "<", "x", " ", "-", "_", "A",
};
// Values: mostly harmless pieces, now and then a "<", a token or the half of one.
const std::vector<std::string_view> value_fragments{"PUMP", "_DD_", "E-001", "x", " ", "#", "$", ""};
const std::vector<std::string_view> risky_fragments{"<", "_LEAF1_", "_TARGET_", "BULK_", "_ITEM_NUM", "_"};

std::string random_text(std::mt19937 &random, const std::vector<std::string_view> &fragments, std::size_t pieces)
{
    std::uniform_int_distribution<std::size_t> pick(0, fragments.size() - 1);
    std::string text;
    for (std::size_t i = 0; i < pieces; ++i)
        text += fragments[pick(random)];
    return text;
}

// Rows written by their pattern against the same rows filled at the first occurrence in the
// whole text, for as long as the pattern's conditions hold; the pattern must also keep the table
// free of placeholders for the row after.
TEST(RowPattern, WritesWhatFillingEachPlaceholderAtItsFirstOccurrenceWrites)
{
    std::mt19937 random(20251222);
    std::uniform_int_distribution<std::size_t> length(1, 14);
    std::uniform_int_distribution<int> choice(0, 5);
    std::bernoulli_distribution risky(0.02);
    int patterned_rows = 0;
    for (int round = 0; round < 20000; ++round) {
        const std::string row = random_text(random, row_fragments, length(random)) + "\n";
        const std::optional<row_pattern> pattern = row_pattern::cut(row, tokens);
        if (!pattern)
            continue;
        const std::string start = random_text(random, value_fragments, length(random) / 3);
        if (!pattern->holds_no_placeholder(start))
            continue;
        std::string written = start;
        placeholder_text exact(start, tokens);
        for (int r = 0; r < 6; ++r) {
            std::vector<std::string> values(tokens.size());
            row_fill fill(tokens.size());
            for (std::size_t t = 0; t < tokens.size(); ++t) {
                const int c = choice(random);
                if (c == 0) {
                    fill.remove(t, false);
                } else if (c == 1) {
                    fill.remove(t, true);
                } else {
                    values[t] = random_text(random, risky(random) ? risky_fragments : value_fragments,
                                            length(random) / 4);
                    fill.set(t, values[t]);
                }
            }
            if (!pattern->fits(fill))
                break;
            pattern->append(written, fill);
            exact.append(row);
            for (std::size_t t = 0; t < tokens.size(); ++t)
                if (fill.removals[t] == row_fill::removal::none)
                    exact.substitute(t, fill.values[t]);
                else
                    exact.remove_link(t, fill.removals[t] == row_fill::removal::tag_and_enclosing);
            ASSERT_EQ(written, exact.text()) << "row piece " << row << "start " << start;
            ASSERT_TRUE(pattern->holds_no_placeholder(written));
            ++patterned_rows;
        }
    }
    EXPECT_GT(patterned_rows, 2000);  // the comparison ran on many rows
}

TEST(RowPattern, PiecesThatCouldBeFilledElsewhereGiveNoPattern)
{
    const std::vector<std::string_view> pieces{
        "<a><b>_LEAF1_ _LEAF1_\n",        // a token twice: the second stays for the next row
        "_LEAF1_<a><b>x\n",               // at the row's start: the table's end could join it
        "<a><b>A_LEAF1_\n",               // a token character beside it
        "<a><b>_LEAF1__ITEM_NUM_\n",      // two tokens side by side
        "<a><b>x\n_",                     // the row's last character
    };
    for (const std::string_view piece : pieces)
        EXPECT_FALSE(row_pattern::cut(piece, tokens)) << piece;
    EXPECT_TRUE(row_pattern::cut("<a><b>(_LEAF1_)\n", tokens));
}

TEST(RowPattern, ValuesWithASignOrAPlaceholderAndLinksWithoutTwoTagsDoNotFit)
{
    const std::optional<row_pattern> pattern = row_pattern::cut("<a href=\"#_TARGET_MAXI_\"> <b>(_LEAF1_)\n", tokens);
    ASSERT_TRUE(pattern);
    row_fill fill(tokens.size());
    fill.set(0, "PUMP");
    EXPECT_TRUE(pattern->fits(fill));
    fill.set(0, "A<B");
    EXPECT_FALSE(pattern->fits(fill));
    fill.set(0, "A _ITEM_NUM_ B");
    EXPECT_FALSE(pattern->fits(fill));
    fill.set(0, "PUMP");
    fill.remove(2, false);  // one "<" before it in the row: the table's would be needed
    EXPECT_FALSE(pattern->fits(fill));
}

}  // namespace
