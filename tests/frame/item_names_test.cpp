#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

#include "frame/item_names.h"
#include "rptlink/rptlink.h"
#include "support/fixtures.h"

namespace {

using rptlink::testing::host_list;

// For -5 this gives 0xFFFFFFFFFFFFFFFB, while the decoy entry holds 0x00000000FFFFFFFB.
constexpr uint64_t sign_extended(int number) { return static_cast<uint64_t>(static_cast<int64_t>(number)); }

// The name that the export writes into a 512-byte buffer.
std::string exported_name(rl_list list, int number)
{
    char name[512];
    // Without the fill, a leftover zero byte could pass for an empty name that the call did not
    // write.
    std::memset(name, '?', sizeof name);
    get_item_name(list, number, name);
    return name;
}

struct name_case {
    int number;
    const char *name;
};

void PrintTo(const name_case &c, std::ostream *out) { *out << c.number << " -> \"" << c.name << '"'; }

class ItemNames : public ::testing::TestWithParam<name_case> {
protected:
    // Entries that only match when the number is compared as a sign-extended 64-bit value
    // stand before the real ones.
    host_list items{{"HIGH WORD 7", (uint64_t{1} << 32) | 7},
                    {"ZERO-EXTENDED -5", uint64_t{0xFFFFFFFB}},
                    {"PUMP A", 7},
                    {"VALVE V-3", 3},
                    {"PUMP B", 7},
                    {"MINUS FIVE", sign_extended(-5)},
                    {"ZERO", 0}};
};

// For 7 the right answer is "PUMP A": "HIGH WORD 7" equals 7 only in its low 32 bits, and "PUMP B"
// comes later.
TEST_P(ItemNames, FindsTheFirstEntryCarryingTheNumber)
{
    const name_case &c = GetParam();
    EXPECT_EQ(exported_name(items, c.number), c.name);
    EXPECT_EQ(rptlink::item_name(items, c.number), c.name);
    rptlink::item_name_index index(items);
    EXPECT_EQ(index.name(c.number), c.name);
}

// One index asked for every number in turn: the first by its scan, the others from its table.
TEST(ItemNameIndex, FindsEveryNumberAfterItsFirst)
{
    host_list items{{"HIGH WORD 7", (uint64_t{1} << 32) | 7}, {"ZERO-EXTENDED -5", uint64_t{0xFFFFFFFB}},
                    {"PUMP A", 7}, {"VALVE V-3", 3}, {"PUMP B", 7}, {"MINUS FIVE", sign_extended(-5)}, {"ZERO", 0}};
    rptlink::item_name_index index(items);
    // The absent 42 comes first, so the first scan finds nothing; the second round shows that
    // earlier hits and misses do not change later answers.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(index.name(42), "");
        EXPECT_EQ(index.name(7), "PUMP A");
        EXPECT_EQ(index.name(-5), "MINUS FIVE");
        EXPECT_EQ(index.name(3), "VALVE V-3");
        EXPECT_EQ(index.name(0), "ZERO");
        EXPECT_EQ(index.name(-1), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Lookups, ItemNames,
                         ::testing::Values(name_case{7, "PUMP A"}, name_case{3, "VALVE V-3"},
                                           name_case{-5, "MINUS FIVE"}, name_case{0, "ZERO"},
                                           name_case{42, ""}, name_case{-1, ""}));

TEST(ItemNames, UnknownOrEmptyListGivesTheEmptyText)
{
    host_list empty;
    EXPECT_EQ(exported_name(empty, 1), "");
    EXPECT_EQ(exported_name(0, 1), "");
    EXPECT_EQ(rptlink::item_name_index(0).name(1), "");
}

TEST(ItemNames, LongNameIsCutToTheCallersBuffer)
{
    const std::string long_name(600, 'N');
    host_list items{{long_name, 9}};

    // The 64 extra bytes are a guard zone behind the 512 the call may use.
    char buffer[512 + 64];
    std::memset(buffer, '#', sizeof buffer);
    get_item_name(items, 9, buffer);
    // 511 letters and the terminating NUL fill the 512 bytes exactly.
    EXPECT_EQ(std::string(buffer), std::string(511, 'N'));
    EXPECT_EQ(std::string(buffer + 512, 64), std::string(64, '#')) << "written past 512 bytes";

    // The internal look-ups have no buffer and keep the whole name.
    EXPECT_EQ(rptlink::item_name(items, 9), long_name);
    EXPECT_EQ(rptlink::item_name_index(items).name(9), long_name);
}

}  // namespace

// Numbers close together are looked up in a table of their range: every number inside, at and
// beyond its ends, and numbers given twice or left out, answer as the list's scan does.
TEST(ItemNameIndex, ARangeOfNumbersAnswersAsTheScan)
{
    host_list items;
    for (int number = 100; number < 300; ++number)
        if (number % 7 != 0)  // gaps in the range
            list2_append_to_end(items, ("ITEM " + std::to_string(number)).c_str(), sign_extended(number));
    list2_append_to_end(items, "SECOND 150", sign_extended(150));  // a later entry of a number loses
    list2_append_to_end(items, "LAST 301", sign_extended(301));
    rptlink::item_name_index index(items);
    for (int number : {150, 99, 100, 101, 140, 299, 300, 301, 302, -1, 0, 1 << 30})
        EXPECT_EQ(index.name(number), rptlink::item_name(items, number)) << number;
    for (int number = 95; number < 310; ++number)
        ASSERT_EQ(index.name(number), rptlink::item_name(items, number)) << number;
}
