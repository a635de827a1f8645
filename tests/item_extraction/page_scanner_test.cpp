/*
 * Calls Get_ItemPage_and_Direct_many on small written reports and checks what one call gives back:
 * sheet text, direct text, item number, sheet kind and the position for the next call. report_scan
 * keeps position and kind, so repeated next() calls walk a report sheet by sheet. The first
 * character of a returned text is a status, and a text of just "1" carries no sheet. The library
 * also remembers, in item_scanner.area_bulk_flag, that it is inside an area bulk report, so the
 * fixture clears that flag around each test. The last part tests rux_seperate_item_maxi, which
 * cuts a sheet text before its summary block.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "item_extraction/scanner_state.h"
#include "rptlink/rptlink.h"
#include "support/fixtures.h"

namespace {

using rptlink::testing::area_bulk_item;
using rptlink::testing::area_bulk_title;
using rptlink::testing::at_column;
using rptlink::testing::bulk_material_title;
using rptlink::testing::component_page;
using rptlink::testing::component_title;
using rptlink::testing::component_title_narrow;
using rptlink::testing::equipment_page;
using rptlink::testing::equipment_sheet_text;
using rptlink::testing::equipment_title;
using rptlink::testing::line_ends;
using rptlink::testing::line_offset;
using rptlink::testing::lines;
using rptlink::testing::material_line;
using rptlink::testing::message_capture;
using rptlink::testing::number_line;
using rptlink::testing::page_text;
using rptlink::testing::scratch_directory;
using rptlink::testing::write_file;

const std::string &page_header = rptlink::testing::sheet_page_header;
const std::string summary_heading(rptlink::testing::summary_heading_line);
const std::string area_bulk_heading(rptlink::testing::area_bulk_heading);

// The report's own column heading above the area bulk items (not copied).
const std::string report_heading_rule = " =====================================================";
const std::string report_heading_text = " : BULK  :   ITEM   :";

// One call of the scanner as the item page splitter makes it: the position and the sheet kind
// are handed from call to call.
struct report_scan {
    explicit report_scan(std::string report_path, int start = 0) : path(std::move(report_path)), position(start) {}

    std::string path;
    // Byte offset in the file, not a line number: a report with CRLF line ends gives other values
    // for the same lines.
    int position = 0;
    // Goes in as well as out: inside an area bulk report a call leaves it unchanged, so it must
    // keep the value of the call before.
    int kind = 0;

    bool null = false;
    std::string text;
    std::string direct;
    unsigned number = 0;

    // The buffer and the number get values before the call that no report here produces, so a test
    // can tell an output that was written from one left alone. A missing file, for example, sets
    // the number to 0 but leaves "untouched" in the buffer.
    void next(int locate = 0)
    {
        char direct_buffer[512];
        std::strcpy(direct_buffer, "untouched");
        number = 4711;
        page_text result(Get_ItemPage_and_Direct_many(path.c_str(), direct_buffer, &position, &number, locate, &kind));
        // A null result also gives an empty text, so a test must check null to tell the two apart.
        null = !result;
        text = result ? result.get() : "";
        direct = direct_buffer;
    }
};

class PageScanner : public ::testing::Test {
protected:
    void SetUp() override { rptlink::item_scanner.area_bulk_flag = false; }
    // Cleared afterwards too, because the flag is library state that outlives the fixture, and
    // several tests here end with it set.
    void TearDown() override { rptlink::item_scanner.area_bulk_flag = false; }

    // Writes over the same file each time, so a report_scan made earlier in the test would read
    // the new report from then on. report_text keeps the text with plain line ends; offset() works
    // from it and must be given the same ends as this call.
    report_scan scan_of(const std::string &report, line_ends ends = line_ends::lf)
    {
        report_text = report;
        write_file(path, report, ends);
        return report_scan(path);
    }

    long offset(std::size_t line, line_ends ends = line_ends::lf) const { return line_offset(report_text, line, ends); }

    scratch_directory dir;
    std::string path = dir.file("items.rpt");
    std::string report_text;
};

// The first call on one report.
struct sheet_case {
    const char *name;
    std::string report;
    std::string text;  // with the status character
    unsigned number;
    int kind;
    std::string direct;
    std::size_t next_line;  // where the next call starts, as a line of the report
};

void PrintTo(const sheet_case &c, std::ostream *out) { *out << c.name; }

class PageScannerSheets : public PageScanner, public ::testing::WithParamInterface<sheet_case> {};

TEST_P(PageScannerSheets, FirstCallReturnsTheFirstSheet)
{
    const sheet_case &c = GetParam();
    report_scan scan = scan_of(c.report);
    scan.next();
    ASSERT_FALSE(scan.null);
    EXPECT_EQ(scan.text, c.text);
    EXPECT_EQ(scan.number, c.number);
    EXPECT_EQ(scan.kind, c.kind);
    EXPECT_EQ(scan.direct, c.direct);
    EXPECT_EQ(scan.position, offset(c.next_line));
}

// Two things change on the way into the sheet text: the blanks after "CENTRIFUGAL PUMP" are cut,
// and the empty line becomes a line with one blank. The cost line gives the direct figure
// "123,456", without "INST'L".
const std::string pump_body = lines({"  ITEM  CENTRIFUGAL PUMP      ", "", summary_heading, material_line,
                                     "  INSTALLED DIRECT COST           123,456 INST'L"});
// A form feed after the sheet is what ends it, and its line is where the next call starts.
const std::string next_page = lines({"\f", "  NEXT PAGE"});

INSTANTIATE_TEST_SUITE_P(
    Sheets, PageScannerSheets,
    ::testing::Values(
        sheet_case{"Equipment",
                   equipment_page("101", pump_body) + next_page,
                   "1\f\n\n" + page_header + "\n \n" + number_line(47, "101") + "\n \n" + equipment_title + "\n" +
                       "  ITEM  CENTRIFUGAL PUMP\n \n" + summary_heading + "\n" + material_line + "\n" +
                       "  INSTALLED DIRECT COST           123,456 INST'L\n",
                   101, 1, "123,456\n12,345", 11},
        sheet_case{"EquipmentLastInTheReport", equipment_page("7", lines({"  BODY"})),
                   "1" + equipment_sheet_text("7") + "  BODY\n", 7, 1, " \n", 7},
        sheet_case{"Component",
                   component_page("102", lines({"  COMPONENT BODY"})) + next_page,
                   "1\f\n\n" + number_line(42, "102") + "\n \n" + component_title + "\n  COMPONENT BODY\n", 102, 2,
                   " \n", 7},
        sheet_case{"ComponentNarrowTitle",
                   lines({"\f", "", number_line(42, "103"), "", component_title_narrow, "  BODY"}),
                   "1\f\n\n" + number_line(42, "103") + "\n \n" + component_title_narrow + "\n  BODY\n", 103, 2, " \n",
                   6},
        // A bulk material sheet has no item number, so none of its lines is collected.
        sheet_case{"BulkMaterial",
                   lines({"\f", "", number_line(47, "55"), "", bulk_material_title, "  BODY", summary_heading,
                          material_line}) +
                       next_page,
                   "1\f\n\n" + bulk_material_title + "\n", 0, 4, " \n12,345", 8},
        // A line longer than the 255 characters of one read arrives as two lines.
        sheet_case{"LongLineInTwoReads", equipment_page("9", std::string(300, 'y') + "\n"),
                   "1" + equipment_sheet_text("9") + std::string(255, 'y') + "\n" + std::string(45, 'y') + "\n", 9,
                   1, " \n", 8},
        // Lines before the title that are not titles are passed over; the end mark leaves the
        // position at the start and the direct text empty.
        sheet_case{"NoTitle", lines({"\f", "  JOB SUMMARY", "  TOTAL 12"}), "1", 0, 0, "", 0}));

// The item number stands two lines above the title: column 47 for an equipment sheet, 42 for
// a component sheet. Lines never read count as empty.
struct number_case {
    const char *name;
    std::vector<std::string> above;  // the report's lines before the title
    std::string title;
    unsigned number;
};

void PrintTo(const number_case &c, std::ostream *out) { *out << c.name; }

class PageScannerItemNumbers : public PageScanner, public ::testing::WithParamInterface<number_case> {};

// The report is the given lines, the title and one body line. A text other than "1" shows that the
// title was found, so a number of 0 is what the heading gave and not a failed search.
TEST_P(PageScannerItemNumbers, ComeFromTheLineTwoAboveTheTitle)
{
    const number_case &c = GetParam();
    std::string report;
    for (const std::string &line : c.above)
        report += line + "\n";
    report += c.title + "\n  BODY\n";
    report_scan scan = scan_of(report);
    scan.next();
    ASSERT_FALSE(scan.null);
    EXPECT_EQ(scan.number, c.number);
    EXPECT_NE(scan.text, "1");
}

const std::string n47_999 = number_line(47, "999");
// The digits stand in columns 42 to 49. An equipment sheet reads from column 47 and gets 678; a
// component sheet reads from column 42 and gets 12345678.
const std::string digits_at_42 = number_line(42, "12345678");

INSTANTIATE_TEST_SUITE_P(
    Ring, PageScannerItemNumbers,
    ::testing::Values(
        number_case{"EquipmentOnTheFirstLine", {}, equipment_title, 0},
        number_case{"EquipmentOnTheSecondLine", {n47_999}, equipment_title, 0},
        number_case{"EquipmentOnTheThirdLine", {n47_999, ""}, equipment_title, 999},
        number_case{"ComponentOnTheSecondLine", {number_line(42, "999")}, component_title, 0},
        number_case{"ComponentOnTheThirdLine", {number_line(42, "999"), ""}, component_title, 999},
        number_case{"EquipmentReadsFromColumn47", {digits_at_42, ""}, equipment_title, 678},
        number_case{"ComponentReadsFromColumn42", {digits_at_42, ""}, component_title, 12345678},
        number_case{"EquipmentNumberStartingAtColumn46", {number_line(46, "123"), ""}, equipment_title, 23},
        number_case{"ComponentNumberStartingAtColumn41", {number_line(41, "456"), ""}, component_title, 56},
        number_case{"NumberThreeLinesAbove", {n47_999, "", ""}, equipment_title, 0},
        number_case{"NumberOneLineAbove", {"", n47_999}, equipment_title, 0},
        // The ring holds five lines; the title at line 7 takes line 5, in the slot of line 0.
        number_case{"AfterTheRingWrapped",
                    {number_line(47, "100"), number_line(47, "101"), number_line(47, "102"), number_line(47, "103"),
                     number_line(47, "104"), number_line(47, "105"), number_line(47, "106")},
                    equipment_title,
                    105},
        number_case{"BulkMaterialHasNone", {n47_999, ""}, bulk_material_title, 0}));

// The line two above the title was never read, so it counts as empty and the number is 0. The
// report's first line does not appear in the text although it stands right above the title.
TEST_F(PageScanner, TitleOnTheSecondLineRepeatsEmptyHeaderLines)
{
    report_scan scan = scan_of(lines({"  FIRST LINE OF THE REPORT", equipment_title, "  BODY"}));
    scan.next();
    // Number 0: the body lines are not collected.
    EXPECT_EQ(scan.text, "1\f\n\n\n \n\n \n" + equipment_title + "\n");
    EXPECT_EQ(scan.number, 0u);
    EXPECT_EQ(scan.kind, 1);
}

// The direct text: the direct cost figure (or one blank), a line end, the material figure.
struct direct_case {
    const char *name;
    std::string body;
    std::string direct;
};

void PrintTo(const direct_case &c, std::ostream *out) { *out << c.name; }

class PageScannerDirectText : public PageScanner, public ::testing::WithParamInterface<direct_case> {};

TEST_P(PageScannerDirectText, ComesFromTheSummaryBlock)
{
    report_scan scan = scan_of(equipment_page("101", GetParam().body) + next_page);
    scan.next();
    ASSERT_FALSE(scan.null);
    EXPECT_EQ(scan.direct, GetParam().direct);
}

// The line after the heading is taken as the material line whatever it says: in
// CostLineAsTheMaterialLine it gives the material figure 5, and the cost comes from the demolition
// line below, 6. Without "INST'L" the cost is the rest of the line with the outer blanks cut, so
// "USD" and the blanks before it stay. A material line without a colon gives an empty figure.
INSTANTIATE_TEST_SUITE_P(
    Figures, PageScannerDirectText,
    ::testing::Values(
        direct_case{"Installed", pump_body, "123,456\n12,345"},
        direct_case{"InstalledWithoutInstl",
                    lines({summary_heading, material_line, "  INSTALLED DIRECT COST    98,765   USD"}),
                    "98,765   USD\n12,345"},
        direct_case{"Demolition", lines({summary_heading, material_line, "  DEMOLITION COST     7,890  "}),
                    "7,890\n12,345"},
        direct_case{"NoSummaryBlock", lines({"  ITEM  PUMP", "  INSTALLED DIRECT COST  1 INST'L"}), " \n"},
        direct_case{"SummaryWithoutCostLine", lines({summary_heading, material_line, "  NOTES"}), " \n12,345"},
        // The cost line is looked for only after the line that follows the heading.
        direct_case{"CostLineBeforeTheHeading",
                    lines({"  INSTALLED DIRECT COST  1 INST'L", summary_heading, material_line}), " \n12,345"},
        direct_case{"CostLineAsTheMaterialLine",
                    lines({summary_heading, "  INSTALLED DIRECT COST :  5 : INST'L", "  DEMOLITION COST  6"}),
                    "6\n5"},
        direct_case{"OtherLinesBeforeTheCostLine",
                    lines({summary_heading, material_line, "  SUBTOTAL  :  1 :", "",
                           "  INSTALLED DIRECT COST  42 INST'L"}),
                    "42\n12,345"},
        direct_case{"FirstCostLineWins",
                    lines({summary_heading, material_line, "  INSTALLED DIRECT COST  1 INST'L",
                           "  INSTALLED DIRECT COST  2 INST'L"}),
                    "1\n12,345"},
        direct_case{"MaterialLineWithoutColon", lines({summary_heading, "  TOTAL 12,345", "  DEMOLITION COST  3"}),
                    "3\n"},
        direct_case{"MaterialAfterTheLastColon", lines({summary_heading, "  TOTAL  :  77  ", "  DEMOLITION COST 3"}),
                    "3\n77"}));

TEST_F(PageScanner, AreaBulkItemsOneCallEach)
{
    const std::string report = lines({"\f", area_bulk_title, "", report_heading_rule, report_heading_text}) +
                               lines({area_bulk_item("SD", "101", "1,500"), "         FIRST CONTINUATION",
                                      area_bulk_item("SD", "102", "2,500   "), "         SECOND CONTINUATION",
                                      area_bulk_item("BLD", "7", "  900"), "         THIRD A",
                                      "         THIRD B", "        TOTAL OF THE PAGE"}) +
                               component_page("200", lines({"  COMPONENT"}));
    // Lines 5, 7 and 9 are the items, line 12 the page total (eight blanks: no continuation
    // line), line 13 the next page's form-feed line.
    report_scan scan = scan_of(report);

    // This call finds the title, sets the flag and returns the first item. The position it leaves
    // is the next item's line and not a form feed, so the following calls start in the middle of
    // the page and rely on the flag.
    scan.next();
    EXPECT_EQ(scan.text, "1" + area_bulk_heading + area_bulk_item("SD", "101", "1,500") + "\n" +
                             "         FIRST CONTINUATION\n");
    EXPECT_EQ(scan.number, 101u);
    EXPECT_EQ(scan.kind, 3);
    EXPECT_EQ(scan.direct, "1,500\n");
    EXPECT_EQ(scan.position, offset(7));
    EXPECT_TRUE(rptlink::item_scanner.area_bulk_flag);

    // Inside the area bulk report no title is examined: the kind stays as the caller has it.
    scan.kind = 99;
    scan.next();
    EXPECT_EQ(scan.text, "1" + area_bulk_heading + area_bulk_item("SD", "102", "2,500") + "\n" +
                             "         SECOND CONTINUATION\n");
    EXPECT_EQ(scan.number, 102u);
    EXPECT_EQ(scan.kind, 99);
    EXPECT_EQ(scan.direct, "2,500\n");
    EXPECT_EQ(scan.position, offset(9));

    scan.kind = 3;
    scan.next();
    EXPECT_EQ(scan.text, "1" + area_bulk_heading + area_bulk_item("BLD", "7", "  900") + "\n" +
                             "         THIRD A\n         THIRD B\n");
    EXPECT_EQ(scan.number, 7u);
    EXPECT_EQ(scan.direct, "900\n");
    EXPECT_EQ(scan.position, offset(12));
    EXPECT_TRUE(rptlink::item_scanner.area_bulk_flag);

    // No item is left before the page ends: the flag is cleared and the title search goes on.
    scan.next();
    EXPECT_EQ(scan.number, 200u);
    EXPECT_EQ(scan.kind, 2);
    EXPECT_FALSE(rptlink::item_scanner.area_bulk_flag);

    scan.next();
    EXPECT_EQ(scan.text, "1");
}

TEST_F(PageScanner, AreaBulkReportOverTwoPages)
{
    const std::string report = lines({"\f", area_bulk_title, report_heading_rule, area_bulk_item("SD", "1", "10"),
                                      area_bulk_item("SD", "2", "20"), "\f", area_bulk_title, report_heading_rule,
                                      area_bulk_item("SD", "3", "30"), "         THREE"});
    report_scan scan = scan_of(report);
    std::vector<unsigned> numbers;
    // The limit of ten calls makes a walk that does not reach the end mark fail instead of running
    // on for ever.
    for (int call = 0; call < 10; ++call) {
        scan.next();
        if (scan.text == "1")
            break;
        numbers.push_back(scan.number);
        EXPECT_EQ(scan.kind, 3);
    }
    // Items 1 and 2 come from the first page and 3 from the second: the form feed ends the item
    // search, and the repeated title starts it again with kind 3.
    EXPECT_EQ(numbers, (std::vector<unsigned>{1, 2, 3}));
    EXPECT_EQ(scan.text, "1");
}

TEST_F(PageScanner, AreaBulkItemLineMustBeLongerThan117)
{
    for (std::size_t length : {117u, 118u}) {
        SCOPED_TRACE(length);
        rptlink::item_scanner.area_bulk_flag = false;
        // Columns 6 to 8 hold the number; the last character of the line is the cost.
        const std::string item = at_column(length - 1, "5", "  SD  0421    PIPE SUPPORTS");
        // Guards the helper's result: one character more or less would turn one limit case into
        // the other.
        ASSERT_EQ(item.size(), length);
        report_scan scan = scan_of(lines({"\f", area_bulk_title, "  HEADING", item, "         CONTINUATION"}));
        scan.next();
        if (length == 117) {
            EXPECT_EQ(scan.text, "1");
            EXPECT_EQ(scan.number, 0u);
        } else {
            EXPECT_EQ(scan.text, "1" + area_bulk_heading + item + "\n         CONTINUATION\n");
            // Columns 6 to 8 of the item line hold "042", the first three of the digits "0421",
            // which gives 42.
            EXPECT_EQ(scan.number, 42u);
            EXPECT_EQ(scan.direct, "5\n");
        }
    }
}

TEST_F(PageScanner, AreaBulkPageWithoutItemsClearsTheFlag)
{
    report_scan scan = scan_of(lines({"\f", area_bulk_title, report_heading_rule, "  NO ITEMS"}) +
                               equipment_page("301", lines({"  BODY"})));
    // One call does both: it meets the equipment page's form feed without an item, clears the flag
    // and goes on to that page's title.
    scan.next();
    EXPECT_EQ(scan.text, "1" + equipment_sheet_text("301") + "  BODY\n");
    EXPECT_EQ(scan.number, 301u);
    EXPECT_EQ(scan.kind, 1);
    EXPECT_FALSE(rptlink::item_scanner.area_bulk_flag);

    // With no further title the end mark keeps the position of the last form-feed line met.
    scan = scan_of(lines({"\f", area_bulk_title, report_heading_rule, "\f", "  END OF REPORT"}));
    scan.next();
    EXPECT_EQ(scan.text, "1");
    EXPECT_EQ(scan.direct, "");
    EXPECT_EQ(scan.position, offset(3));
    EXPECT_FALSE(rptlink::item_scanner.area_bulk_flag);
}

// A form feed that ends the report right after an area bulk title, with its line end or
// without: the same end mark, with the empty direct text, at the form feed's line.
TEST_F(PageScanner, AreaBulkTitleBeforeAFormFeedThatEndsTheReport)
{
    for (const std::string ending : {"\f\n", "\f"}) {
        SCOPED_TRACE(ending == "\f" ? "without its line end" : "with its line end");
        rptlink::item_scanner.area_bulk_flag = false;
        const std::string report = lines({"\f", area_bulk_title}) + ending;
        report_scan scan = scan_of(report);
        scan.next();
        EXPECT_FALSE(scan.null);
        EXPECT_EQ(scan.text, "1");
        EXPECT_EQ(scan.direct, "");
        EXPECT_EQ(scan.number, 0u);
        // The title set the kind to 3 and the end mark leaves it so; in the walk below, a last
        // call that meets no title gives 0.
        EXPECT_EQ(scan.kind, 3);
        EXPECT_EQ(scan.position, offset(2));
        EXPECT_FALSE(rptlink::item_scanner.area_bulk_flag);
    }
}

TEST_F(PageScanner, FlagLeftSetByAReportPassesOverTheFirstPageOfTheNext)
{
    report_scan first = scan_of(lines({"\f", area_bulk_title, area_bulk_item("SD", "11", "10"), "         LAST"}));
    first.next();
    ASSERT_EQ(first.number, 11u);
    first.next();
    ASSERT_EQ(first.text, "1");
    // The report ended without a form feed after the item, so nothing cleared the flag.
    ASSERT_TRUE(rptlink::item_scanner.area_bulk_flag);

    // A report whose first sheet stands before the first form-feed line.
    const std::string second = lines({page_header, "", number_line(47, "21"), "", equipment_title, "  FIRST"}) +
                               equipment_page("22", lines({"  SECOND"}));
    // With the flag still set, the scan begins as if inside an area bulk report: it looks for item
    // lines, not titles, until the form feed of sheet 22 and so misses sheet 21. The second scan
    // of the same report, with the flag clear, finds it.
    report_scan scan = scan_of(second);
    scan.next();
    EXPECT_EQ(scan.number, 22u);
    EXPECT_FALSE(rptlink::item_scanner.area_bulk_flag);

    scan = scan_of(second);
    scan.next();
    EXPECT_EQ(scan.number, 21u);
}

struct locate_case {
    const char *name;
    std::string title;
    std::size_t title_line;
    std::size_t located_line;  // where the sheet begins
    unsigned number;
};

void PrintTo(const locate_case &c, std::ostream *out) { *out << c.name; }

// Combine hands over its values as a tuple, so the parameter holds a case and a line end, taken
// apart again in the test.
class PageScannerLocate : public PageScanner,
                          public ::testing::WithParamInterface<std::tuple<locate_case, line_ends>> {};

TEST_P(PageScannerLocate, GivesWhereTheFirstSheetBegins)
{
    const auto &[c, ends] = GetParam();
    std::string report;
    // Fills the report up to the title with numbered lines, except that the line two above the
    // title carries item number 64 at column 47. A component sheet reads from column 42, meets
    // blanks first and gets 64 too.
    for (std::size_t line = 0; line < c.title_line; ++line)
        report += (line + 2 == c.title_line ? number_line(47, "64") : "  LINE " + std::to_string(line)) + "\n";
    report += c.title + "\n" + lines({"  BODY", summary_heading, material_line, "  DEMOLITION COST 9"});
    rptlink::item_scanner.area_bulk_flag = true;  // locate mode clears it
    report_scan scan = scan_of(report, ends);
    scan.next(1);
    ASSERT_FALSE(scan.null);
    EXPECT_EQ(scan.text, "1");
    EXPECT_EQ(scan.position, offset(c.located_line, ends));
    EXPECT_EQ(scan.number, c.number);
    EXPECT_EQ(scan.kind, c.title == equipment_title ? 1 : c.title == component_title ? 2 : 4);
    // Locating does not touch the direct text, although the report has a summary block with
    // figures.
    EXPECT_EQ(scan.direct, "untouched");
    EXPECT_FALSE(rptlink::item_scanner.area_bulk_flag);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, PageScannerLocate,
    ::testing::Combine(
        ::testing::Values(locate_case{"EquipmentAtLine12", equipment_title, 12, 8, 64},
                          locate_case{"EquipmentAtLine5", equipment_title, 5, 1, 64},
                          locate_case{"EquipmentAtLine4", equipment_title, 4, 0, 64},
                          locate_case{"EquipmentAtLine2", equipment_title, 2, 0, 64},
                          locate_case{"ComponentAtLine9", component_title, 9, 5, 64},
                          // A bulk material sheet leaves the position as it was.
                          locate_case{"BulkMaterialAtLine9", bulk_material_title, 9, 0, 0}),
        ::testing::Values(line_ends::lf, line_ends::crlf)));

TEST_F(PageScanner, LocateOnAnAreaBulkReportSetsTheFlag)
{
    report_scan scan =
        scan_of(lines({"\f", "  A", "  B", "  C", "  D", area_bulk_title, area_bulk_item("SD", "1", "2")}));
    scan.next(1);
    EXPECT_EQ(scan.text, "1");
    EXPECT_EQ(scan.position, 0);
    EXPECT_EQ(scan.kind, 3);
    EXPECT_TRUE(rptlink::item_scanner.area_bulk_flag);
}

TEST_F(PageScanner, LocateWithoutATitleGivesTheEndOfTheReport)
{
    report_scan scan = scan_of(lines({"\f", "  A", "  B"}), line_ends::crlf);
    scan.next(1);
    EXPECT_EQ(scan.text, "1");
    // With CRLF the three lines take 3, 5 and 5 bytes, so the position is 13, the size of the
    // file.
    EXPECT_EQ(scan.position, offset(3, line_ends::crlf));
    EXPECT_EQ(scan.direct, "untouched");
}

TEST_F(PageScanner, LocateAppliesOnlyAtTheStart)
{
    report_scan scan = scan_of(lines({"  FIRST"}) + equipment_page("5", lines({"  BODY"})));
    // Past the first line, 8 bytes in. The position is no longer 0, so the locate argument has no
    // effect and the call returns a sheet as usual.
    scan.position = static_cast<int>(offset(1));
    scan.next(1);
    EXPECT_EQ(scan.text, "1" + equipment_sheet_text("5") + "  BODY\n");
    EXPECT_EQ(scan.number, 5u);
    EXPECT_EQ(scan.direct, " \n");
}

// The status goes by the length of the whole text, its own character included: 6100 characters
// still give '1' and 6101 give '2', 8200 still give '2' and 8201 give '3'.
TEST_F(PageScanner, StatusCharacterFollowsTheTextLength)
{
    const std::string text_start = "1" + equipment_sheet_text("101");
    const struct {
        std::size_t length;
        char status;
    } cases[] = {{6100, '1'}, {6101, '2'}, {8200, '2'}, {8201, '3'}, {12289, '3'}, {16100, '4'}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.length);
        // Body lines of at most 99 characters (and a line end) up to the wanted length.
        std::string body;
        std::size_t remaining = c.length - text_start.size();
        while (remaining > 0) {
            std::size_t take = std::min<std::size_t>(remaining, 100);
            // A remainder of 1 would become an empty line, which the scanner returns as a blank
            // and a line end, one character too long. With 101 left, 99 are taken and then 2, a
            // line of one "x".
            if (remaining - take == 1)
                --take;
            body += std::string(take - 1, 'x') + "\n";
            remaining -= take;
        }
        report_scan scan = scan_of(equipment_page("101", body) + next_page);
        scan.next();
        ASSERT_EQ(scan.text.size(), c.length);
        EXPECT_EQ(scan.text[0], c.status);
        EXPECT_EQ(scan.text.substr(1), text_start.substr(1) + body);
    }
}

class PageScannerWalk : public PageScanner, public ::testing::WithParamInterface<line_ends> {};

// Each call starts at the form-feed line where the call before stopped, so a sheet is neither
// repeated nor passed over. The line numbers are the same for both line ends; just the byte
// offsets differ.
TEST_P(PageScannerWalk, VisitsEverySheetOnceAndStartsAtTheNextFormFeed)
{
    const line_ends ends = GetParam();
    const std::string report = equipment_page("101", lines({"  PUMP"})) +                  // lines 0-6
                               component_page("102", lines({"  VALVE", "  BODY"})) +      // lines 7-14
                               lines({"\f", "", bulk_material_title, "  PIPE"}) +          // lines 15-18
                               lines({"\f", "  END OF REPORT"});                          // lines 19-20
    report_scan scan = scan_of(report, ends);

    scan.next();
    EXPECT_EQ(scan.text, "1" + equipment_sheet_text("101") + "  PUMP\n");
    EXPECT_EQ(scan.position, offset(7, ends));

    scan.next();
    EXPECT_EQ(scan.number, 102u);
    EXPECT_EQ(scan.kind, 2);
    EXPECT_EQ(scan.text, "1\f\n\n" + number_line(42, "102") + "\n \n" + component_title + "\n  VALVE\n  BODY\n");
    EXPECT_EQ(scan.position, offset(15, ends));

    scan.next();
    EXPECT_EQ(scan.number, 0u);
    EXPECT_EQ(scan.kind, 4);
    EXPECT_EQ(scan.text, "1\f\n\n" + bulk_material_title + "\n");
    EXPECT_EQ(scan.position, offset(19, ends));

    scan.next();
    EXPECT_EQ(scan.text, "1");
    EXPECT_EQ(scan.direct, "");
    EXPECT_EQ(scan.number, 0u);
    EXPECT_EQ(scan.kind, 0);
    EXPECT_EQ(scan.position, offset(19, ends));
}

INSTANTIATE_TEST_SUITE_P(LineEnds, PageScannerWalk, ::testing::Values(line_ends::lf, line_ends::crlf));

// With no form feed and no last line end to stop at, the position must be exactly the size of the
// report, so that the next call starts at the end of the file and gives the end mark.
TEST_F(PageScanner, ReportWhoseLastLineLacksItsLineEndEndsTheWalk)
{
    const struct {
        const char *name;
        std::string report;
        unsigned number;
    } cases[] = {
        {"BodyLine", equipment_page("5", "  BODY"), 5},
        {"TitleLine", lines({"\f", ""}) + bulk_material_title, 0},
        {"AreaBulkItemLine", lines({"\f", area_bulk_title}) + area_bulk_item("SD", "6", "60"), 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        rptlink::item_scanner.area_bulk_flag = false;
        report_scan scan = scan_of(c.report);
        scan.next();
        ASSERT_NE(scan.text, "1");
        EXPECT_EQ(scan.number, c.number);
        EXPECT_EQ(scan.position, static_cast<int>(c.report.size()));
        scan.next();
        EXPECT_EQ(scan.text, "1");
    }
}

TEST_F(PageScanner, FailuresShowTheirMessageAndLeaveThePosition)
{
    message_capture messages;
    // Starts at 17 so that an unchanged position differs from the default 0.
    report_scan missing(dir.file("missing.rpt"), 17);
    missing.next();
    EXPECT_TRUE(missing.null);
    EXPECT_EQ(missing.position, 17);
    EXPECT_EQ(missing.number, 0u);
    EXPECT_EQ(missing.direct, "untouched");

    report_scan scan = scan_of(equipment_page("101", pump_body));
    // A negative offset makes the seek fail although the file opens, which gives the second of the
    // two messages.
    scan.position = -1;
    scan.next();
    EXPECT_TRUE(scan.null);
    EXPECT_EQ(scan.position, -1);
    EXPECT_EQ(scan.number, 0u);

    EXPECT_EQ(messages.messages(),
        (std::vector<std::string>{
            "Cannot open file '" + dir.file("missing.rpt") + "'. RG-119", "Cannot seek specified position in file"}));
    // The test expects to get through this call with null, the value that a failed scan returns.
    ruxext_free_item_page(nullptr);
}

// Cutting a sheet text before its summary block.
struct separate_case {
    const char *name;
    std::string text;
    std::string sheet;                   // what stays of the text
    std::optional<std::string> summary;  // none: no summary block found
};

void PrintTo(const separate_case &c, std::ostream *out) { *out << c.name; }

class SeparateSummaryBlock : public ::testing::TestWithParam<separate_case> {};

TEST_P(SeparateSummaryBlock, CutsBeforeTheHeadingLine)
{
    const separate_case &c = GetParam();
    // The function cuts the text in place, so it needs a writable copy with its own terminating
    // zero.
    std::vector<char> text(c.text.begin(), c.text.end());
    text.push_back('\0');
    const char *summary = rux_seperate_item_maxi(text.data());
    EXPECT_EQ(std::string(text.data()), c.sheet);
    if (c.summary) {
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(std::string(summary), *c.summary);
    } else {
        EXPECT_EQ(summary, nullptr);
    }
}

const std::string heading_line = summary_heading + "\n";

// The heading counts just as a whole line: with a line end before and after it and no blank
// missing. The cut takes the line end before the heading too, so "  BODY" loses its own. When no
// heading qualifies, the text stays whole, even if the heading is its very first line.
INSTANTIATE_TEST_SUITE_P(Texts, SeparateSummaryBlock,
    ::testing::Values(
        separate_case{"WithSummary", "1\fSHEET\n  BODY\n" + heading_line + "  TOTAL : 1 :\n", "1\fSHEET\n  BODY",
            "                    :---MATERIAL--:*** M A N P O W E R ***: RATIO  :\n  TOTAL : 1 :\n"},
        separate_case{"FirstHeadingCuts", "A\n" + heading_line + "B\n" + heading_line, "A",
            "                    :---MATERIAL--:*** M A N P O W E R ***: RATIO  :\nB\n" + heading_line},
        separate_case{"WithoutSummary", "1\fSHEET\n  BODY\n", "1\fSHEET\n  BODY\n", std::nullopt},
        separate_case{"HeadingAtTheStart", heading_line + "  TOTAL\n", heading_line + "  TOTAL\n", std::nullopt},
        separate_case{"HeadingWithoutLineEnd", "A\n" + summary_heading, "A\n" + summary_heading, std::nullopt},
        separate_case{
            "HeadingWithMoreText", "A\n" + summary_heading + " X\n", "A\n" + summary_heading + " X\n", std::nullopt},
        separate_case{"HeadingWithFewerBlanks", "A\n" + summary_heading.substr(1) + "\n",
            "A\n" + summary_heading.substr(1) + "\n", std::nullopt}));

}  // namespace
