/*
 * Checks which kind number get_data_sheet_kind gives a report line, judged by the title standing
 * at a fixed column. A title_case pairs a line with its expected number, and the one parameterized
 * test compares the two, so a new case is just one more entry in the list at the end. Kinds 1 to 4
 * belong to the equipment, component, area bulk and bulk material titles, and 0 means no match.
 * The cases around a title move it by one column, shorten it or change letters near its end.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "item_extraction/sheet_kind.h"
#include "support/fixtures.h"

namespace {

using rptlink::get_data_sheet_kind;
using rptlink::testing::at_column;

// The runs of blanks are part of the title: with three blanks instead of four after ITEM the
// expected kind is 0, so these strings must not be reformatted.
constexpr const char *equipment = "EQUIPMENT ITEM    DESIGN  DATA  SHEET";
constexpr const char *component = "COMPONENT  DATA  SHEET";
// A second accepted spelling with one blank after COMPONENT; it shares kind 2 and column 17 with
// the wider one.
constexpr const char *component_narrow = "COMPONENT DATA  SHEET";
constexpr const char *area_bulk = "A R E A   B U L K   R E P O R T";
// The title has 36 characters, of which 35 decide: at column 15 an ending SHEEX still gives 4,
// while SHEXT gives 0.
constexpr const char *bulk_material = "BULK MATERIAL    DESIGN  DATA  SHEET";

struct title_case {
    const char *name;
    std::string line;
    int kind;
};

// GoogleTest finds this overload through the namespace of title_case, so it must stay beside the
// type; without it a failing case would be shown as raw bytes instead of its name.
void PrintTo(const title_case &c, std::ostream *out) { *out << c.name; }

class SheetKind : public ::testing::TestWithParam<title_case> {};

TEST_P(SheetKind, IsTakenFromTheTitleAtItsColumn)
{
    EXPECT_EQ(get_data_sheet_kind(GetParam().line), GetParam().kind);
}

// The area bulk title at column 50 ends at column 80: its line is 81 characters long.
const std::string area_bulk_line = at_column(50, area_bulk);

// Columns count from 0, so a title at column 14 has 14 characters before it. The first string of a
// case is its label in failure messages, not part of the tested line.
INSTANTIATE_TEST_SUITE_P(Titles, SheetKind,
    ::testing::Values(title_case{"Equipment", at_column(14, equipment), 1},
        title_case{"EquipmentWithTextAround", at_column(14, equipment, "  PLANT A") + "   PAGE 4", 1},
        title_case{"EquipmentOneColumnLeft", at_column(13, equipment), 0},
        title_case{"EquipmentOneColumnRight", at_column(15, equipment), 0},
        title_case{"EquipmentWithThreeBlanksAfterItem", at_column(14, "EQUIPMENT ITEM   DESIGN  DATA  SHEET"), 0},
        title_case{"EquipmentCutBeforeTheLastLetter", at_column(14, "EQUIPMENT ITEM    DESIGN  DATA  SHEE"), 0},
        title_case{"EquipmentInSmallLetters", at_column(14, "equipment item    design  data  sheet"), 0},

        title_case{"Component", at_column(17, component), 2},
        title_case{"ComponentNarrow", at_column(17, component_narrow), 2},
        title_case{"ComponentOneColumnLeft", at_column(16, component), 0},
        title_case{"ComponentOneColumnRight", at_column(18, component), 0},
        title_case{"ComponentNarrowOneColumnRight", at_column(18, component_narrow), 0},
        title_case{"ComponentCutShort", at_column(17, "COMPONENT  DATA  SHEE"), 0},

        title_case{"AreaBulk", area_bulk_line, 3},
        title_case{"AreaBulkFinalLetterNotCompared", at_column(50, "A R E A   B U L K   R E P O R X"), 3},
        title_case{"AreaBulkFinalBlankNotCompared", at_column(50, "A R E A   B U L K   R E P O RXY"), 3},
        title_case{"AreaBulkLastComparedLetterWrong", at_column(50, "A R E A   B U L K   R E P O X T"), 0},
        // The 29 compared characters alone make a line of 79; it must be longer than 80.
        title_case{"AreaBulkLineOf80", at_column(50, "A R E A   B U L K   R E P O RX"), 0},
        title_case{"AreaBulkLineOf79", at_column(50, "A R E A   B U L K   R E P O R"), 0},
        title_case{"AreaBulkLineOf80AndLineEnd", at_column(50, "A R E A   B U L K   R E P O RX") + "\n", 3},
        title_case{"AreaBulkOneColumnLeft", at_column(49, area_bulk) + " ", 0},
        title_case{"AreaBulkOneColumnRight", at_column(51, area_bulk), 0},

        title_case{"BulkMaterial", at_column(15, bulk_material), 4},
        title_case{"BulkMaterialWithoutFinalT", at_column(15, "BULK MATERIAL    DESIGN  DATA  SHEE"), 4},
        title_case{"BulkMaterialFinalLetterOther", at_column(15, "BULK MATERIAL    DESIGN  DATA  SHEEX"), 4},
        title_case{"BulkMaterialLastComparedLetterOther", at_column(15, "BULK MATERIAL    DESIGN  DATA  SHEXT"), 0},
        title_case{"BulkMaterialCutShort", at_column(15, "BULK MATERIAL    DESIGN  DATA  SHE"), 0},
        title_case{"BulkMaterialOneColumnLeft", at_column(14, bulk_material), 0},
        title_case{"BulkMaterialOneColumnRight", at_column(16, bulk_material), 0},

        // Lines that end before the column give no match.
        title_case{"Empty", "", 0}, title_case{"BlanksUpToTheEquipmentColumn", std::string(14, ' '), 0},
        title_case{"LineEndingInsideTheComponentTitle", at_column(17, "COMPONENT"), 0},
        // Passed as read, the line end is part of the line and does not disturb the test.
        title_case{"EquipmentWithLineEnd", at_column(14, equipment) + "\n", 1},
        title_case{
            "BulkMaterialWithoutFinalTButLineEnd", at_column(15, "BULK MATERIAL    DESIGN  DATA  SHEE") + "\n", 4},
        title_case{"OtherText", "  INSTALLED DIRECT COST        123,456 INST'L", 0}));

}  // namespace
