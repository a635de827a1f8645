#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "rptlink/rptlink.h"

namespace {

struct code_case {
    const char *name;
    const char *code;
};

void PrintTo(const code_case &c, std::ostream *out) { *out << '"' << c.name << '"'; }

class ItemCode : public ::testing::TestWithParam<code_case> {};

TEST_P(ItemCode, ComesFromTheFirstCharactersOfTheName)
{
    // Four bytes are the caller's part; nothing may be written past them.
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    get_ruv_code(GetParam().name, buffer);
    EXPECT_EQ(std::string(buffer), GetParam().code);
    EXPECT_EQ(std::string(buffer + 4, 4), "####");
}

INSTANTIATE_TEST_SUITE_P(
    Names, ItemCode,
    ::testing::Values(
        // Equipment and demolition items: the three characters after the first.
        code_case{"E123 FEED PUMP", "123"}, code_case{"D456-OLD TANK", "456"}, code_case{"EBP-7", "BP-"},
        code_case{"DSD", "SD"}, code_case{"E1", "1"}, code_case{"E", ""},
        code_case{"C-100 HEAT EXCHANGER", "C"}, code_case{"CBP", "C"},
        code_case{"SD-200", "SD"}, code_case{"SD", "SD"},
        code_case{"BLDG 5", "BLD"}, code_case{"BLD 5", ""},
        code_case{"BPT-7 PAINT", "PNT"}, code_case{"BPX", "PIP"}, code_case{"BP", "PIP"},
        code_case{"BC-1", "CIV"}, code_case{"BST-2", "STL"}, code_case{"BS-2", ""},
        code_case{"BIN-3", "INL"}, code_case{"BIX", "INS"}, code_case{"BI", "INS"},
        code_case{"BE-4", "ELC"}, code_case{"LIB 1", "LIB"}, code_case{"LI", ""},
        code_case{"PRUV-9", "RUV"}, code_case{"PRU", ""},
        code_case{"bp-1", ""}, code_case{"e123", ""}, code_case{"XBP", ""}, code_case{"B", ""}, code_case{"", ""}));

struct bulk_case {
    const char *name;
    const char *bulk_code;
    int valid;
};

void PrintTo(const bulk_case &c, std::ostream *out) { *out << '"' << c.name << "\" \"" << c.bulk_code << '"'; }

class ItemBulk : public ::testing::TestWithParam<bulk_case> {};

TEST_P(ItemBulk, BelongsWhenTheBulkCodeBeginsWithTheItemCode)
{
    EXPECT_EQ(is_valid_item_bulk(GetParam().name, GetParam().bulk_code), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ItemBulk,
    ::testing::Values(
        bulk_case{"BP-101", "PIP 101", 1}, bulk_case{"BP-101", "PNT 101", 0}, bulk_case{"BPT-101", "PNT 101", 1},
        bulk_case{"BPT-101", "PIP 101", 0}, bulk_case{"BIN-3", "INL0003", 1}, bulk_case{"BIN-3", "INS0003", 0},
        bulk_case{"BI-3", "INS0003", 1}, bulk_case{"BLDG 5", "BLD   5", 1}, bulk_case{"BLDG 5", "BL    5", 0},
        // The digits after E or D must lead the bulk code.
        bulk_case{"E123 PUMP", "1230045", 1}, bulk_case{"E123 PUMP", "123", 1}, bulk_case{"E123 PUMP", " 123004", 0},
        bulk_case{"E123 PUMP", "12 0045", 0}, bulk_case{"D456", "4560001", 1},
        // No code (no row matches, or no name at all) takes every bulk code.
        bulk_case{"XYZ", "PIP 101", 1}, bulk_case{"", "ANYTHIN", 1}, bulk_case{"", "", 1},
        // "C" takes a bulk code that begins with C, or whose leading number is not 0.
        bulk_case{"C-100", "C   100", 1}, bulk_case{"C-100", "  00100", 1}, bulk_case{"C-100", "7", 1},
        bulk_case{"C-100", "-12", 1}, bulk_case{"C-100", "0000000", 0}, bulk_case{"C-100", "PIP 100", 0},
        bulk_case{"C-100", "   ", 0}, bulk_case{"C-100", "", 0}, bulk_case{"C-100", "c   100", 0},
        // The number rule is only for "C".
        bulk_case{"BP-101", "  00101", 0}));

}  // namespace
