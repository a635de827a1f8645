/*
 * Checks the list2_ functions, which keep ordered entries of a text and a 64-bit data word behind
 * numeric handles. The tests fill a list through host_list or list2_create, change it by position
 * or at the end, then compare what the getters or entries() give with literal entries or with a
 * vector that went through the same steps. Two rules run through the expectations: a handle
 * without a live list reads as empty, and a look-up by text answers for the first entry with that
 * text. Lists made with list2_create, list2_copy or list2_copy_sorted are released with
 * list2_delete.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/fixtures.h"

namespace {

using rptlink::testing::host_list;
using entries = std::vector<std::pair<std::string, uint64_t>>;

// The data word expected when a call takes its number as an int: the sign fills the upper half. So
// -1 becomes 0xFFFFFFFFFFFFFFFF and INT_MIN becomes 0xFFFFFFFF80000000, while INT_MAX keeps a zero
// upper half.
constexpr uint64_t sign_extended(int number) { return static_cast<uint64_t>(static_cast<int64_t>(number)); }
// Put into a data word before a call that must not write it. A call that cleared the word to 0 on
// failure would be noticed, which a start value of 0 would hide.
constexpr uint64_t untouched = 0xA5A5A5A5A5A5A5A5;

TEST(ListLibrary, UnknownHandleReadsAsEmpty)
{
    EXPECT_EQ(list2_length(987654321), 0);
    // A null data pointer is allowed here: the caller may ask for the text alone.
    EXPECT_EQ(list2_get_item(987654321, 0, nullptr), nullptr);
}

// The two append calls are mixed on purpose: list2_append_to_end takes the whole 64-bit word,
// list2_append an int that is widened. Both must add to the same sequence.
TEST(ListLibrary, AppendsKeepOrderAndFullDataWords)
{
    host_list list;
    char text[] = "FIRST";
    list2_append_to_end(list, text, UINT64_MAX);
    text[0] = 'W';  // the list holds its own copy
    list2_append(list, "SECOND", -1);
    // Bit 40 lies above the low 32 bits, so a word cut to an int on its way in or out would come
    // back as 0.
    list2_append_to_end(list, "THIRD", uint64_t{1} << 40);
    list2_append(list, "FOURTH", INT_MIN);
    list2_append(list, "FIFTH", INT_MAX);
    // An empty text with data 0 is still an entry and counts towards the length of 6.
    list2_append_to_end(list, "", 0);

    EXPECT_EQ(list2_length(list), 6);
    // The parentheses around the expected entries are needed: the preprocessor does not treat
    // braces as grouping, so the commas inside would split the macro's arguments.
    EXPECT_EQ(list.entries(), (entries{{"FIRST", UINT64_MAX},
                                       {"SECOND", sign_extended(-1)},
                                       {"THIRD", uint64_t{1} << 40},
                                       {"FOURTH", sign_extended(INT_MIN)},
                                       {"FIFTH", uint64_t{INT_MAX}},
                                       {"", 0}}));
}

// One insertion into the list A, B, C: where to insert and the whole list expected afterwards. The
// name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct insert_case {
    const char *name;
    int position;
    entries expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// insert_case. Without it a failure would show the parameter as raw bytes.
void PrintTo(const insert_case &c, std::ostream *out) { *out << c.name; }

class ListInsert : public ::testing::TestWithParam<insert_case> {};

TEST_P(ListInsert, AddItemInsertsAtThePositionOrAppends)
{
    host_list list{{"A", 1}, {"B", 2}, {"C", 3}};
    list2_add_item(list, "NEW", GetParam().position, -2);
    EXPECT_EQ(list.entries(), GetParam().expected);
}

// Positions 0 and 1 push later entries back. Position 3 equals the length and position 50 lies far
// beyond it; both append, so no gap arises and the length becomes 4 in either case.
INSTANTIATE_TEST_SUITE_P(
    Positions, ListInsert,
    ::testing::Values(
        insert_case{"Front", 0, {{"NEW", sign_extended(-2)}, {"A", 1}, {"B", 2}, {"C", 3}}},
        insert_case{"Middle", 1, {{"A", 1}, {"NEW", sign_extended(-2)}, {"B", 2}, {"C", 3}}},
        insert_case{"AtLength", 3, {{"A", 1}, {"B", 2}, {"C", 3}, {"NEW", sign_extended(-2)}}},
        insert_case{"BeyondLength", 50, {{"A", 1}, {"B", 2}, {"C", 3}, {"NEW", sign_extended(-2)}}}),
    [](const ::testing::TestParamInfo<insert_case> &info) { return std::string(info.param.name); });

TEST(ListLibrary, GetItemOutsideTheListGivesNullAndLeavesTheDataWord)
{
    host_list list{{"ONLY", 77}};
    // With one entry, 0 is the sole valid position. 1 is the first one past the end, and the INT_
    // limits catch position arithmetic that would overflow or wrap.
    for (int position : {-1, 1, 2, INT_MAX, INT_MIN}) {
        uint64_t data = untouched;
        EXPECT_EQ(list2_get_item(list, position, &data), nullptr) << position;
        EXPECT_EQ(data, untouched) << position;
    }
    const char *text = list2_get_item(list, 0, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "ONLY");
}

TEST(ListLibrary, LookupsByTextFindTheFirstEntry)
{
    host_list list{{"10", 100}, {"20", 200}, {"10", 101}, {"", 5}};
    EXPECT_NE(list2_member(list, "10"), 0);
    // "10" is stored at 0 with 100 and at 2 with 101; the earlier entry answers for both position
    // and data.
    EXPECT_EQ(list2_get_data(list, "10"), 100);
    EXPECT_EQ(list2_get_item_location(list, "10"), 0);
    EXPECT_EQ(list2_get_item_location(list, "20"), 1);
    EXPECT_EQ(list2_get_item_location(list, ""), 3);

    // Exactly the text: no prefix, no case folding.
    for (const char *absent : {"1", "100", "2O", " 10"}) {
        EXPECT_EQ(list2_member(list, absent), 0) << absent;
        EXPECT_EQ(list2_get_item_location(list, absent), -1) << absent;
        // 0 for an absent text looks the same as a stored data word of 0. A caller that must tell
        // them apart needs list2_member or the location, which is -1 for an absent text.
        EXPECT_EQ(list2_get_data(list, absent), 0) << absent;
    }
}

// The position of the first entry with each text must follow every insert and replace: the
// list is compared with a plain model after each step of a fixed pseudo-random sequence.
TEST(ListLibrary, TextIndexStaysInStepWithInsertsAndReplaces)
{
    // Few texts and many steps make duplicates common, so the first entry with a text often moves,
    // vanishes or is overtaken by an earlier one.
    const std::vector<std::string> texts = {"7", "8", "9", "PUMP", "", "70"};
    std::mt19937 random(20240229);
    // The remainder is taken directly because the standard fixes the output of std::mt19937 but
    // not that of its distributions. A failing step number therefore means the same sequence with
    // another standard library.
    auto pick = [&](std::size_t n) { return static_cast<int>(random() % n); };

    host_list list;
    entries model;
    for (int step = 0; step < 600; ++step) {
        const std::string &text = texts[static_cast<std::size_t>(pick(texts.size()))];
        const int length = static_cast<int>(model.size());
        switch (pick(4)) {
        case 0:
            list2_append(list, text.c_str(), step);
            model.emplace_back(text, step);
            break;
        case 1: {
            // Draws 0 to length + 2, so positions past the end occur too. The model clamps them
            // with std::min: at length 4, position 6 inserts at 4, which is an append.
            const int position = pick(static_cast<std::size_t>(length) + 3);
            list2_add_item(list, text.c_str(), position, step);
            model.insert(model.begin() + std::min(position, length), {text, uint64_t(step)});
            break;
        }
        // Takes draws 2 and 3, so about half the steps are replaces. On an empty list there is
        // nothing to replace, and the step goes straight to the checks.
        default:
            if (length == 0)
                break;
            const int position = pick(static_cast<std::size_t>(length));
            // The step goes into the upper half and 1 into the lower. For step 5 the word is
            // 0x0000000500000001: entries() must show it whole, while list2_get_data gives its low
            // half, 1.
            list2_replace_data_location(list, position, text.c_str(), uint64_t(step) << 32 | 1);
            model[static_cast<std::size_t>(position)] = {text, uint64_t(step) << 32 | 1};
            break;
        }

        ASSERT_EQ(list2_length(list), static_cast<int>(model.size())) << "step " << step;
        // Looks up every text, not just the one used in this step, because an insert shifts the
        // entries behind it and a replace can uncover a later duplicate of the text it overwrote.
        for (const std::string &wanted : texts) {
            auto first = std::find_if(model.begin(), model.end(), [&](const auto &e) { return e.first == wanted; });
            const int location = first == model.end() ? -1 : static_cast<int>(first - model.begin());
            const int data = first == model.end() ? 0 : static_cast<int>(first->second);
            ASSERT_EQ(list2_get_item_location(list, wanted.c_str()), location) << "step " << step << " '" << wanted << "'";
            ASSERT_EQ(list2_member(list, wanted.c_str()) != 0, location >= 0) << "step " << step;
            ASSERT_EQ(list2_get_data(list, wanted.c_str()), data) << "step " << step;
        }
    }
    // The look-ups above see just the first entry with each text; this compares later duplicates
    // and full data words as well.
    EXPECT_EQ(list.entries(), model);
}

TEST(ListLibrary, ReplaceOutsideTheListChangesNothing)
{
    host_list list{{"A", 1}};
    // Position 1 equals the length. list2_add_item would append there, but a replace has no entry
    // to change and must not add one.
    list2_replace_data_location(list, 1, "B", 2);
    list2_replace_data_location(list, -1, "B", 2);
    EXPECT_EQ(list.entries(), (entries{{"A", 1}}));
    EXPECT_EQ(list2_member(list, "B"), 0);
}

TEST(ListLibrary, UnknownHandlesReadEmptyAndIgnoreWrites)
{
    rl_list deleted = list2_create();
    list2_append_to_end(deleted, "GONE", 1);
    list2_delete(deleted);
    // Created after the deletion, so if the deleted handle were given out again, the writes below
    // would land in this list and the last check would fail.
    host_list bystander{{"KEEP", 9}};

    for (rl_list unknown : {rl_list{0}, deleted, rl_list{0xFFFFFFFFFFFFFFF0}}) {
        SCOPED_TRACE(unknown);
        list2_append_to_end(unknown, "X", 1);
        list2_append(unknown, "X", 1);
        list2_add_item(unknown, "X", 0, 1);
        list2_replace_data_location(unknown, 0, "X", 1);
        EXPECT_EQ(list2_length(unknown), 0);
        uint64_t data = untouched;
        EXPECT_EQ(list2_get_item(unknown, 0, &data), nullptr);
        EXPECT_EQ(data, untouched);
        EXPECT_EQ(list2_member(unknown, "X"), 0);
        EXPECT_EQ(list2_get_data(unknown, "X"), 0);
        EXPECT_EQ(list2_get_item_location(unknown, "X"), -1);

        // Copying an unknown handle gives something that reads as empty and can be passed to
        // list2_delete like an ordinary copy.
        rl_list copy = list2_copy(unknown);
        rl_list sorted = list2_copy_sorted(unknown);
        EXPECT_EQ(list2_length(copy), 0);
        EXPECT_EQ(list2_length(sorted), 0);
        list2_delete(copy);
        list2_delete(sorted);
        list2_delete(unknown);
        // The repeated delete must be as harmless as the first.
        list2_delete(unknown);
    }
    EXPECT_EQ(bystander.entries(), (entries{{"KEEP", 9}}));
}

TEST(ListLibrary, HandlesAreNeverReused)
{
    std::set<rl_list> seen;
    // The first round writes its stray entry through handle 0; later rounds use the handle deleted
    // one round earlier.
    rl_list previous = 0;
    for (int i = 0; i < 100; ++i) {
        rl_list handle = list2_create();
        EXPECT_NE(handle, 0u);
        EXPECT_TRUE(seen.insert(handle).second) << "handle " << handle << " given twice";
        list2_append_to_end(handle, "ENTRY", static_cast<uint64_t>(i));
        list2_delete(handle);
        // A write through the handle of the list deleted before reaches no live list.
        list2_append_to_end(previous, "STRAY", 0);
        EXPECT_EQ(list2_length(handle), 0);
        previous = handle;
    }
    host_list live;
    list2_append_to_end(previous, "STRAY", 0);
    EXPECT_EQ(list2_length(live), 0);
}

TEST(ListLibrary, CopyIsIndependentOfTheOriginal)
{
    rl_list original = list2_create();
    list2_append_to_end(original, "B", 2);
    list2_append_to_end(original, "A", 1);
    list2_append_to_end(original, "B", 3);
    rl_list copy = list2_copy(original);
    ASSERT_NE(copy, original);

    // From here the original becomes Z, A, B, C and the copy FRONT, B, A, B. Each side gets a
    // change the other must not show, in its entries or in its look-ups by text.
    list2_append_to_end(original, "C", 4);
    list2_replace_data_location(original, 0, "Z", 26);
    list2_add_item(copy, "FRONT", 0, 0);
    EXPECT_EQ(list2_length(original), 4);
    EXPECT_STREQ(list2_get_item(original, 1, nullptr), "A");
    EXPECT_EQ(list2_get_item_location(original, "FRONT"), -1);

    list2_delete(original);  // the copy outlives it
    uint64_t data = 0;
    ASSERT_NE(list2_get_item(copy, 1, &data), nullptr);
    EXPECT_STREQ(list2_get_item(copy, 1, &data), "B");
    EXPECT_EQ(data, 2u);
    EXPECT_EQ(list2_length(copy), 4);
    // The insert at the front moved the first "B" from 0 to 1, and the copy's look-up has to
    // follow.
    EXPECT_EQ(list2_get_item_location(copy, "B"), 1);
    EXPECT_EQ(list2_get_data(copy, "B"), 2);
    EXPECT_EQ(list2_member(copy, "Z"), 0);
    list2_delete(copy);
}

TEST(ListLibrary, SortedCopyIsStableAndByteOrdered)
{
    // Texts with bytes from 0x80 sort after every ASCII text; equal texts keep their order.
    const std::vector<std::string> texts = {"b", "\xC4" "BC", "a", "B", "a", "~", "\x80", "ab", "",
                                            "a", "\xFF", "Z", "b", "A B", "A"};
    host_list list;
    for (std::size_t i = 0; i < texts.size(); ++i)
        list2_append_to_end(list, texts[i].c_str(), 1000 + i);
    const entries before = list.entries();

    rl_list sorted = list2_copy_sorted(list);
    entries got;
    for (int i = 0; i < list2_length(sorted); ++i) {
        uint64_t data = 0;
        const char *text = list2_get_item(sorted, i, &data);
        ASSERT_NE(text, nullptr);
        got.emplace_back(text, data);
    }

    // The data word is 1000 plus the original position, so it shows the order among equal texts:
    // "a" stood at 2, 4 and 9 and must come out as 1002, 1004, 1009. "\xC4" "BC" is written in two
    // pieces because B and C are hex digits and would be read as part of the escape.
    entries expected = {{"", 1008},     {"A", 1014},       {"A B", 1013},    {"B", 1003},
                        {"Z", 1011},    {"a", 1002},       {"a", 1004},      {"a", 1009},
                        {"ab", 1007},   {"b", 1000},       {"b", 1012},      {"~", 1005},
                        {"\x80", 1006}, {"\xC4" "BC", 1001}, {"\xFF", 1010}};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(list.entries(), before) << "the original keeps its order";
    // The sorted copy's own look-ups follow its new order.
    EXPECT_EQ(list2_get_item_location(sorted, "a"), 5);
    EXPECT_EQ(list2_get_data(sorted, "a"), 1002);
    EXPECT_EQ(list2_get_item_location(sorted, "\xFF"), 14);
    list2_delete(sorted);
}

TEST(ListLibrary, SortedCopyOfAManyEntryListKeepsEqualTextsInOrder)
{
    const std::vector<std::string> pool = {"PUMP", "pump", "P", "\xE9", "VALVE 2", "VALVE 10", ""};
    std::mt19937 random(7);
    host_list list;
    entries model;
    for (uint64_t i = 0; i < 300; ++i) {
        const std::string &text = pool[random() % pool.size()];
        list2_append_to_end(list, text.c_str(), i);
        model.emplace_back(text, i);
    }
    // The comparison goes through unsigned char because plain char may be signed, which would put
    // "\xE9" before the ASCII texts. Order is by byte, not by number: "VALVE 10" comes before
    // "VALVE 2". Data words rise with insertion, so a sort that is not stable shows up in them.
    std::stable_sort(model.begin(), model.end(), [](const auto &a, const auto &b) {
        return std::lexicographical_compare(a.first.begin(), a.first.end(), b.first.begin(), b.first.end(),
                                            [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
    });

    rl_list sorted = list2_copy_sorted(list);
    entries got;
    for (int i = 0; i < list2_length(sorted); ++i) {
        uint64_t data = 0;
        const char *text = list2_get_item(sorted, i, &data);
        ASSERT_NE(text, nullptr);
        got.emplace_back(text, data);
    }
    list2_delete(sorted);
    EXPECT_EQ(got, model);
}

TEST(ListLibrary, NestedHandlesAreStoredInFull)
{
    // The upper half of this word is set, so a cut to 32 bits would read back as 1.
    host_list leaf{{"TOPIC", 0xFFFFFFFF00000001}};
    host_list group{{"GROUP 1", leaf.handle()}};
    host_list tree{{"CHAPTER", group.handle()}, {"EMPTY CHAPTER", 0}};

    uint64_t group_word = 0, leaf_word = 0, topic_word = 0;
    ASSERT_STREQ(list2_get_item(tree, 0, &group_word), "CHAPTER");
    EXPECT_EQ(group_word, group.handle());
    // A data word read from one list serves as the handle of the next, so a handle that lost bits
    // in storage would lead to the wrong list or to none.
    ASSERT_STREQ(list2_get_item(static_cast<rl_list>(group_word), 0, &leaf_word), "GROUP 1");
    ASSERT_STREQ(list2_get_item(static_cast<rl_list>(leaf_word), 0, &topic_word), "TOPIC");
    EXPECT_EQ(topic_word, 0xFFFFFFFF00000001);
}

}  // namespace
