// Reports of 2 GiB and more, made as sparse files: the walks inside the library keep 64-bit
// positions, and an export whose int position cannot hold the next one fails instead of
// handing back a wrapped number.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "frame/item_names.h"
#include "frame/line_reader.h"
#include "frame/part_files.h"
#include "frame/platform.h"
#include "item_extraction/scanner_state.h"
#include "item_extraction/bulk_listing.h"
#include "item_extraction/page_scanner.h"
#include "rptlink/rptlink.h"
#include "support/fixtures.h"

namespace {

using rptlink::file_offset;
using rptlink::testing::bulk_column_header;
using rptlink::testing::bulk_listing_line;
using rptlink::testing::bulk_listing_title_line;
using rptlink::testing::component_page;
using rptlink::testing::equipment_page;
using rptlink::testing::host_line_ends;
using rptlink::testing::host_list;
using rptlink::testing::lines;
using rptlink::testing::message_capture;
using rptlink::testing::page_text;
using rptlink::testing::read_file;
using rptlink::testing::scratch_directory;
using rptlink::testing::with_line_ends;

// One past the largest 32-bit int, 2147483647. The 1 is a file_offset so that the shift is done in
// that type's width; an int could not hold the result.
constexpr file_offset two_gib = file_offset{1} << 31;
// 5368709120, which is past 4294967296 as well, so a position cut to 32 bits, signed or not, would
// land at the wrong place.
constexpr file_offset five_gib = file_offset{5} << 30;

// Where line index of text starts, as the text is written on this platform.
file_offset offset_of_line(const std::string &text, std::size_t index)
{
    return rptlink::testing::line_offset(text, index, host_line_ends);
}

// The codes tie the rows to the items of the fixture: PIP 101 to "BP-101 PIPING", PIP 102 to
// "BP-102 PIPING" and STL 201 to "BST-201 STEEL".
std::string a(int i) { return bulk_listing_line("PIP 101", "PIPE DN" + std::to_string(i) + "        12.5 M     1,000"); }
std::string b(int i) { return bulk_listing_line("PIP 102", "FLANGE " + std::to_string(i) + "         4 EA       200"); }
std::string s(int i) { return bulk_listing_line("STL 201", "BEAM HEB" + std::to_string(i) + "       2 T        900"); }

// Item 102's run (rows 1 and 2), item 101's run (rows 3 to 8), then six lines of item 201: the
// run of 101 ends at row 9, and the look-ahead stops at the end of the text.
const std::string listing_rows =
    lines({bulk_listing_title_line(), b(1), b(2), a(1), a(2), a(3), a(4), a(5), a(6), s(1), s(2), s(3), s(4), s(5),
           s(6)});

const std::string two_sheets = equipment_page("101", lines({"  PUMP"})) + component_page("102", lines({"  VALVE"})) +
                               lines({"\f", "  END OF REPORT"});
constexpr std::size_t second_sheet_line = 7;
constexpr std::size_t end_line = 14;

class LargeReport : public ::testing::Test {
protected:
    // The flag is library state and not part of a scan. Left set by an earlier test, it would make
    // the scanner treat the first page as part of an area bulk report.
    void SetUp() override { rptlink::item_scanner.area_bulk_flag = false; }

    // The text, as this platform writes it, at offset of the report; false where the file
    // system would store the hole before it.
    bool write_report(file_offset offset, const std::string &text)
    {
        return rptlink::testing::write_sparse_file(path, {{offset, with_line_ends(text, host_line_ends)}});
    }

    scratch_directory dir;
    // Depends on dir and must be declared after it, as members are initialised in the order of
    // their declaration.
    std::string path = dir.file("large.rpt");
    host_list items{{"BP-101 PIPING", 101}, {"BP-102 PIPING", 102}, {"BST-201 STEEL", 201}};
};

TEST_F(LargeReport, SheetScanGoesOnBeyondFourGiB)
{
    if (!write_report(five_gib, two_sheets))
        GTEST_SKIP() << "the file system here would store a 5 GiB hole";
    rptlink::line_reader report = rptlink::line_reader::open(path);
    rptlink::sheet_scan scan;
    // Starting at the text skips the hole, which would otherwise be read through from offset 0.
    scan.position = five_gib;

    ASSERT_EQ(rptlink::scan_next_sheet(report, scan), rptlink::sheet_outcome::sheet);
    EXPECT_EQ(scan.item_number, 101u);
    EXPECT_EQ(scan.position, five_gib + offset_of_line(two_sheets, second_sheet_line));
    ASSERT_EQ(rptlink::scan_next_sheet(report, scan), rptlink::sheet_outcome::sheet);
    EXPECT_EQ(scan.item_number, 102u);
    EXPECT_EQ(scan.position, five_gib + offset_of_line(two_sheets, end_line));
    EXPECT_EQ(rptlink::scan_next_sheet(report, scan), rptlink::sheet_outcome::no_more_sheets);
}

TEST_F(LargeReport, BulkPartFilesAreWrittenBeyondFourGiB)
{
    if (!write_report(five_gib, listing_rows))
        GTEST_SKIP() << "the file system here would store a 5 GiB hole";
    rptlink::line_reader report = rptlink::line_reader::open(path);
    rptlink::part_files parts(dir.with_separator());
    const rptlink::item_name_index names(items);
    rptlink::bulk_walk walk;
    walk.position = five_gib;

    ASSERT_EQ(rptlink::write_item_bulk_file(parts, report, path.c_str(), walk, names), rptlink::bulk_outcome::item);
    EXPECT_EQ(walk.item_number, 102u);
    // Row 3 is the first row of item 101, right after the two rows of 102: a run ends where the
    // next item's rows begin.
    EXPECT_EQ(walk.position, five_gib + offset_of_line(listing_rows, 3));
    ASSERT_EQ(rptlink::write_item_bulk_file(parts, report, path.c_str(), walk, names), rptlink::bulk_outcome::item);
    EXPECT_EQ(walk.item_number, 101u);
    EXPECT_EQ(walk.position, five_gib + offset_of_line(listing_rows, 9));
    EXPECT_EQ(read_file(parts.path(rptlink::piece_kind::bulk, 101)),
              with_line_ends(std::string(bulk_column_header) + "\n" + lines({a(1), a(2), a(3), a(4), a(5), a(6)}),
                             host_line_ends));
}

TEST_F(LargeReport, ScannerExportFailsWhereTheNextPositionPassesTheRangeOfInt)
{
    // The second sheet starts below 2 GiB and ends beyond.
    const file_offset start = two_gib - offset_of_line(two_sheets, second_sheet_line + 3);
    if (!write_report(start, two_sheets))
        GTEST_SKIP() << "the file system here would store a 2 GiB hole";
    message_capture messages;
    int position = static_cast<int>(start);
    unsigned number = 0;
    int kind = 0;
    char direct[RPTLINK_DIRECT_TEXT_SIZE] = "untouched";

    page_text first(Get_ItemPage_and_Direct_many(path.c_str(), direct, &position, &number, 0, &kind));
    ASSERT_TRUE(first);
    EXPECT_EQ(number, 101u);
    EXPECT_EQ(position, start + offset_of_line(two_sheets, second_sheet_line));

    const int second_start = position;
    page_text second(Get_ItemPage_and_Direct_many(path.c_str(), direct, &position, &number, 0, &kind));
    EXPECT_FALSE(second);
    // The position stays usable after the failure: it still names the start of the sheet that
    // could not be returned.
    EXPECT_EQ(position, second_start);
    EXPECT_EQ(number, 0u);
    // The kind still holds the first sheet's value, although the second sheet is a component
    // sheet, which would be 2.
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(messages.messages(), std::vector<std::string>{"Cannot seek specified position in file"});
}

TEST_F(LargeReport, BulkExportFailsWhereTheNextPositionPassesTheRangeOfInt)
{
    // The run of item 101 starts below 2 GiB and ends beyond.
    const file_offset start = two_gib - offset_of_line(listing_rows, 5);
    if (!write_report(start, listing_rows))
        GTEST_SKIP() << "the file system here would store a 2 GiB hole";
    message_capture messages;
    int position = static_cast<int>(start);
    unsigned number = 0;

    page_text first(Get_Item_Bulks(path.c_str(), &position, &number, 0, items));
    ASSERT_TRUE(first);
    EXPECT_EQ(number, 102u);
    EXPECT_EQ(position, start + offset_of_line(listing_rows, 3));

    const int second_start = position;
    page_text second(Get_Item_Bulks(path.c_str(), &position, &number, 0, items));
    EXPECT_FALSE(second);
    EXPECT_EQ(position, second_start);
    EXPECT_EQ(number, 0u);
    EXPECT_EQ(messages.messages(), std::vector<std::string>{"Cannot seek to specified location in file"});
}

}  // namespace
