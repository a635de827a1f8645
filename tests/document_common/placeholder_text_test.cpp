/*
 * Checks placeholder_text against a deliberately simple model, plain_text, that searches its whole
 * string afresh for each operation. The generated test sends the same random appends,
 * substitutions and link removals to both and compares return values and full texts after each
 * step, so the first divergence stops it. A second test pins link removal to written-out results.
 * Both address tokens by their index in one shared list.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "document_common/placeholder_text.h"

namespace {

using rptlink::placeholder_text;

// The order matters: the link removal test below passes index 2 for "_TARGET_MAXI_".
const std::vector<std::string_view> tokens{
    "_LEAF1_", "_ITEM_NUM_", "_TARGET_MAXI_", "_MAXI_BLOCK_LINK_",
    "_TARGET_BULK_", "_BULK_LINK_", "_TARGET_DATA_", "_ITEM_PAGE_LINK_",
};

// The same operations done the plain way: every search from the start of the whole text.
struct plain_text {
    std::string text;

    bool substitute(std::string_view token, std::string_view value)
    {
        const std::size_t at = text.find(token);
        if (at == std::string::npos)
            return false;
        text.replace(at, token.size(), value);
        return true;
    }

    // Cuts the first occurrence of token and puts "!" after the nearest "<" before it, even if
    // that tag is already closed. With enclosing_too the "<" before that one is marked as well: in
    // "<td><a href=\"#_TARGET_MAXI_\">" these are offsets 4 and 0. Returns false, with the text
    // untouched, only when the token is absent.
    bool remove_link(std::string_view token, bool enclosing_too)
    {
        const std::size_t at = text.find(token);
        if (at == std::string::npos)
            return false;
        std::string prefix = text.substr(0, at);
        const std::size_t last = prefix.rfind('<');
        if (last != std::string::npos) {
            prefix.insert(last + 1, "!");
            // For last == 0, last - 1 would wrap to npos, and rfind would find the same "<" again
            // and mark it twice.
            const std::size_t before = last == 0 ? std::string::npos : prefix.rfind('<', last - 1);
            if (enclosing_too && before != std::string::npos)
                prefix.insert(before + 1, "!");
        }
        // at still fits text here, because the marks went into the copy in prefix.
        text = prefix + text.substr(at + token.size());
        return true;
    }
};

// Pieces of text that make tokens, broken tokens, tags and plain text when strung together.
const std::vector<std::string_view> fragments{
    "_LEAF1_", "_ITEM_NUM_", "_TARGET_MAXI_", "_MAXI_BLOCK_LINK_", "_TARGET_BULK_", "_BULK_LINK_",
    "_TARGET_DATA_", "_ITEM_PAGE_LINK_", "_TARGET_", "MAXI_", "BULK_", "_BULK", "LINK_", "_ITEM_", "PAGE_",
    "_", "<", "<a href=\"#", "\">", "</a>", "<TD>", "!", "x", "\n", "ab", "",
};

std::string random_text(std::mt19937 &random, std::size_t pieces)
{
    std::uniform_int_distribution<std::size_t> pick(0, fragments.size() - 1);
    std::string text;
    for (std::size_t i = 0; i < pieces; ++i)
        text += fragments[pick(random)];
    return text;
}

// Random operations on both texts; they must agree after every one of them.
TEST(PlaceholderText, AgreesWithSearchesFromTheStartOnGeneratedTexts)
{
    // The fixed seed makes a failing round and step come up again on the next run.
    std::mt19937 random(20240314);
    std::uniform_int_distribution<int> operation(0, 9);
    std::uniform_int_distribution<std::size_t> token(0, tokens.size() - 1);
    std::uniform_int_distribution<std::size_t> length(0, 12);
    for (int round = 0; round < 1500; ++round) {
        const std::string start = random_text(random, length(random));
        placeholder_text filled(start, tokens);
        plain_text plain{start};
        for (int step = 0; step < 80; ++step) {
            const int op = operation(random);
            const std::size_t t = token(random);
            if (op < 3) {
                const std::string more = random_text(random, length(random) * 2);
                filled.append(more);
                plain.text += more;
            } else if (op < 7) {
                // Zero to four fragments, so a value can itself hold a token or complete one with
                // the text around it.
                const std::string value = random_text(random, length(random) / 3);
                ASSERT_EQ(filled.substitute(t, value), plain.substitute(tokens[t], value));
            } else {
                // Operations 7 to 9 remove a link, and one in three of them marks the enclosing
                // tag too.
                const bool enclosing = op == 9;
                ASSERT_EQ(filled.remove_link(t, enclosing), plain.remove_link(tokens[t], enclosing));
            }
            ASSERT_EQ(filled.text(), plain.text) << "round " << round << ", step " << step;
        }
    }
}

TEST(PlaceholderText, LinkRemovalNeutralisesTheTagAndTheOneBefore)
{
    struct example {
        std::string text;
        bool enclosing;
        std::string expected;
    };
    const std::vector<example> examples{
        {"<td><a href=\"#_TARGET_MAXI_\">x</a></td>", false, "<td><!a href=\"#\">x</a></td>"},
        {"<td><a href=\"#_TARGET_MAXI_\">x</a></td>", true, "<!td><!a href=\"#\">x</a></td>"},
        {"<a href=\"#_TARGET_MAXI_\">", true, "<!a href=\"#\">"},  // no earlier "<"
        {"plain _TARGET_MAXI_ text", true, "plain  text"},          // no "<" at all
        {"<a>_TARGET_MAXI_<b>_TARGET_MAXI_", false, "<!a><b>_TARGET_MAXI_"},
    };
    for (const example &e : examples) {
        placeholder_text text(e.text, tokens);
        EXPECT_TRUE(text.remove_link(2, e.enclosing));
        EXPECT_EQ(text.text(), e.expected) << e.text;
    }
    // Without the token, even an existing "<" stays unmarked.
    placeholder_text none("<a>", tokens);
    EXPECT_FALSE(none.remove_link(2, true));
    EXPECT_EQ(none.text(), "<a>");
}

}  // namespace
