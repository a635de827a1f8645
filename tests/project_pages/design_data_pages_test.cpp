#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "frame/line_reader.h"
#include "frame/messages.h"
#include "project_pages/scanner_state.h"
#include "project_pages/design_data_pages.h"
#include "rptlink/rptlink.h"
#include "support/fixtures.h"

namespace {

using rptlink::design_data_outcome;
using rptlink::testing::area_bulk_heading;
using rptlink::testing::area_bulk_item;
using rptlink::testing::area_bulk_title;
using rptlink::testing::at_column;
using rptlink::testing::bulk_material_title;
using rptlink::testing::component_page;
using rptlink::testing::component_sheet_text;
using rptlink::testing::component_title;
using rptlink::testing::continuation_page;
using rptlink::testing::equipment_page;
using rptlink::testing::equipment_sheet_text;
using rptlink::testing::equipment_title;
using rptlink::testing::host_line_ends;
using rptlink::testing::line_ends;
using rptlink::testing::line_offset;
using rptlink::testing::lines;
using rptlink::testing::message_capture;
using rptlink::testing::number_line;
using rptlink::testing::page_text;
using rptlink::testing::scratch_directory;
using rptlink::testing::write_file;

// A page that ends the page before it: its page line and three more lines.
const std::string next_page = lines({"\f", "  NEXT PAGE", "", "  QOR PLANT ESTIMATE"});
const std::string body = lines({"  DESIGN CONDITIONS", "    PRESSURE    10 BAR", "", "  MATERIALS"});
const std::string collected_body = "  DESIGN CONDITIONS\n    PRESSURE    10 BAR\n \n  MATERIALS\n";

// The report's own column heading above the area bulk items (not copied).
const std::string report_heading = " : BULK  :   ITEM   :  D E S C R I P T I O N";

class DesignDataPages : public ::testing::Test {
protected:
    void SetUp() override { rptlink::project_scanner.area_bulk_mode = false; }
    void TearDown() override { rptlink::project_scanner.area_bulk_mode = false; }

    void open(const std::string &report, line_ends ends = host_line_ends)
    {
        text = report;
        written_with = ends;
        write_file(path, report, ends);
        reader = rptlink::line_reader::open(path);
        ASSERT_TRUE(reader);
    }

    // One call as the splitter makes it: the kind is handed from call to call.
    design_data_outcome next()
    {
        scan.page_kind = kind;
        const design_data_outcome outcome = rptlink::scan_next_design_data_page(reader, scan);
        kind = scan.page_kind;
        return outcome;
    }

    long offset(std::size_t line) const { return line_offset(text, line, written_with); }

    scratch_directory dir;
    std::string path = dir.file("project.rpt");
    std::string text;
    line_ends written_with = host_line_ends;
    rptlink::line_reader reader{rptlink::unique_file()};
    rptlink::design_data_scan scan;
    int kind = 0;
};

// The first call on a report.
struct page_case {
    const char *name;
    std::string report;
    std::string text;  // with the status character
    unsigned number;
    int kind;
    std::size_t next_line;  // where the reader stands after the call, as a line of the report
};

void PrintTo(const page_case &c, std::ostream *out) { *out << c.name; }

class DesignDataFirstPage : public DesignDataPages, public ::testing::WithParamInterface<page_case> {};

TEST_P(DesignDataFirstPage, HeadingByKindThenTheBody)
{
    const page_case &c = GetParam();
    open(c.report);
    ASSERT_EQ(next(), c.text == "1" ? design_data_outcome::no_more_pages : design_data_outcome::page);
    EXPECT_EQ(scan.page_text, c.text);
    EXPECT_EQ(scan.item_number, c.number);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(scan.component_text, "");
    EXPECT_EQ(reader.tell(), offset(c.next_line));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DesignDataFirstPage,
    ::testing::Values(
        // The page ends at the next page line; the next call starts with that page's second line.
        page_case{"Equipment", equipment_page("105", body) + next_page,
                  "1" + equipment_sheet_text("105") + collected_body, 105, 1, 11},
        page_case{"Component", component_page("106", body) + next_page,
                  "1" + component_sheet_text("106") + collected_body, 106, 2, 11},
        // The lines before the title that this call did not read are empty in the heading.
        page_case{"EquipmentWithEmptyHistory", lines({number_line(47, "107"), "", equipment_title, "  BODY"}),
                  "1\f\n\n\n \n" + number_line(47, "107") + "\n \n" + equipment_title + "\n  BODY\n", 107, 1, 4},
        page_case{"ComponentWithEmptyHistory", lines({"", component_title, "  BODY"}),
                  "1\f\n\n\n \n" + component_title + "\n", 0, 2, 3},
        // A bulk material sheet carries no item number, so its body is not collected.
        page_case{"BulkMaterial", lines({"\f", number_line(47, "55"), "", bulk_material_title, "  BODY"}) + next_page,
                  "1\f\n\n" + bulk_material_title + "\n", 0, 4, 6},
        // A title is examined with its first character made a blank: here, the page line's.
        page_case{"TitleOnThePageLine", lines({"\f" + bulk_material_title.substr(1), "  BODY"}),
                  "1\f\n\n" + bulk_material_title + "\n", 0, 4, 2},
        page_case{"NoTitle", lines({"\f", "  PROJECT SUMMARY", "  TOTAL 12"}), "1", 0, 0, 3},
        page_case{"EmptyReport", "", "1", 0, 0, 0}));

TEST_F(DesignDataPages, ContinuedPagesJoinTheSameText)
{
    // The twelfth line of a continued page is its first body line; it is dropped when it
    // repeats the last heading-like line (column 2 not blank) of the page so far.
    struct twelfth_case {
        std::string line;
        std::string collected;
    };
    const std::vector<twelfth_case> cases{
        {"  MATERIALS", ""},
        {"  OPERATING DATA", "  OPERATING DATA\n"},
        {"    PRESSURE    10 BAR", "    PRESSURE    10 BAR\n"},  // not heading-like before
        {"X MATERIALS", ""},                                      // compared with its first character a blank
    };
    for (const twelfth_case &c : cases) {
        SCOPED_TRACE(c.line);
        rptlink::project_scanner.area_bulk_mode = false;
        open(equipment_page("101", body) + continuation_page(lines({c.line, "    TEMPERATURE 80 C"})) +
             continuation_page(lines({"    CS"})) + next_page);
        ASSERT_EQ(next(), design_data_outcome::page);
        EXPECT_EQ(scan.page_text, "1" + equipment_sheet_text("101") + collected_body + c.collected +
                                      "    TEMPERATURE 80 C\n    CS\n");
        EXPECT_EQ(scan.item_number, 101u);
        EXPECT_EQ(reader.tell(), offset(6 + 4 + 14 + 13 + 1));
        EXPECT_EQ(next(), design_data_outcome::no_more_pages);
    }
}

TEST_F(DesignDataPages, PageThatIsNotContinuedEndsThePage)
{
    open(equipment_page("101", body) + continuation_page(lines({"  OTHER"}), false));
    ASSERT_EQ(next(), design_data_outcome::page);
    EXPECT_EQ(scan.page_text, "1" + equipment_sheet_text("101") + collected_body);
    EXPECT_EQ(reader.tell(), offset(11));
}

TEST_F(DesignDataPages, ReportEndingWithinThreeLinesAfterAPageLineIsAnError)
{
    struct end_case {
        std::string after_page_line;
        bool error;
    };
    const std::vector<end_case> cases{
        {"", true},
        {"  ONE\n", true},
        {"  ONE\n  TWO\n", true},
        {"  ONE\n  TWO\n  THREE", false},  // a last line without its line end is read all the same
        {"  ONE\n  TWO\n  THREE\n", false},
    };
    for (const end_case &c : cases) {
        SCOPED_TRACE(c.after_page_line);
        message_capture messages;
        open(equipment_page("101", body) + "\f\n" + c.after_page_line);
        EXPECT_EQ(next(), c.error ? design_data_outcome::failed : design_data_outcome::page);
        EXPECT_EQ(messages.messages(),
                  c.error ? std::vector<std::string>{rptlink::messages::error_in_project_page_scan}
                          : std::vector<std::string>{});
    }
}

TEST_F(DesignDataPages, ContinuedPageCutShortEndsTheText)
{
    // Fewer than twelve lines on the continued page: nothing of it is collected.
    open(equipment_page("101", body) + lines({"\f", "  A", "", at_column(65, "(CONT)"), "  B"}));
    ASSERT_EQ(next(), design_data_outcome::page);
    EXPECT_EQ(scan.page_text, "1" + equipment_sheet_text("101") + collected_body);
}

TEST_F(DesignDataPages, ContinuedPageWhoseTwelfthLineEndsTheReportWithoutLineEnd)
{
    std::string continued = continuation_page("  LAST LINE");
    open(equipment_page("101", body) + continued);
    ASSERT_EQ(next(), design_data_outcome::page);
    EXPECT_EQ(scan.page_text, "1" + equipment_sheet_text("101") + collected_body + "  LAST LINE\n");
}

// An area bulk report of several pages: items one after the other, with and without
// continuation lines, an item ending at the page line, and a design data page after it.
const std::string sd_101 = area_bulk_item("SD", "101", "1,500");
const std::string sd_102 = area_bulk_item("SD", "102", "2,500   ");
const std::string bld_7 = area_bulk_item("BLD", "7", "  900");
const std::string sd_3 = area_bulk_item("SD", "3", "30");
const std::string area_bulk_report =
    lines({"\f", area_bulk_title, "", report_heading, sd_101, "         FIRST CONTINUATION", sd_102, bld_7,
           "         THIRD A", "\f", area_bulk_title, report_heading, sd_3}) +
    equipment_page("200", lines({"  PUMP"})) + next_page;

struct area_item {
    unsigned number;
    std::string text;
    std::string component;
    std::size_t next_line;
};

const std::vector<area_item> area_items{
    {101, "1" + std::string(area_bulk_heading) + sd_101 + "\n         FIRST CONTINUATION\n", "1,500", 6},
    {102, "1" + std::string(area_bulk_heading) + area_bulk_item("SD", "102", "2,500") + "\n", "2,500", 7},
    {7, "1" + std::string(area_bulk_heading) + bld_7 + "\n         THIRD A\n", "900", 9},
    {3, "1" + std::string(area_bulk_heading) + sd_3 + "\n", "30", 13},
};

TEST_F(DesignDataPages, AreaBulkItemsOneCallEachAndTheLineThatEndsOneStartsTheNext)
{
    open(area_bulk_report);
    for (const area_item &item : area_items) {
        SCOPED_TRACE(item.number);
        // Inside an area bulk report no title is read: the kind stays as the caller has it.
        const int kind_before = item.number == 101 ? 0 : 99;
        kind = kind_before;
        ASSERT_EQ(next(), design_data_outcome::page);
        EXPECT_EQ(scan.page_text, item.text);
        EXPECT_EQ(scan.item_number, item.number);
        EXPECT_EQ(scan.component_text, item.component);
        EXPECT_EQ(kind, item.number == 101 || item.number == 3 ? 3 : 99);
        EXPECT_EQ(reader.tell(), offset(item.next_line));
        EXPECT_TRUE(rptlink::project_scanner.area_bulk_mode);
    }
    // The page line before any item of a call ends the area bulk report, and the design data
    // page after it is found.
    ASSERT_EQ(next(), design_data_outcome::page);
    EXPECT_EQ(scan.page_text, "1" + equipment_sheet_text("200") + "  PUMP\n");
    EXPECT_EQ(kind, 1);
    EXPECT_FALSE(rptlink::project_scanner.area_bulk_mode);
    EXPECT_EQ(next(), design_data_outcome::no_more_pages);
    EXPECT_EQ(scan.item_number, 0u);
}

TEST_F(DesignDataPages, AreaBulkPageWithoutItemsEndsTheAreaBulkReport)
{
    open(lines({"\f", area_bulk_title, report_heading, "  NO ITEMS ON THIS PAGE"}) +
         component_page("300", lines({"  VESSEL"})));
    ASSERT_EQ(next(), design_data_outcome::page);
    EXPECT_EQ(scan.page_text, "1" + component_sheet_text("300") + "  VESSEL\n");
    EXPECT_EQ(kind, 2);
    EXPECT_FALSE(rptlink::project_scanner.area_bulk_mode);
}

TEST_F(DesignDataPages, AreaBulkModeOutlivesTheCallAndTheReport)
{
    // A report that ends inside an area bulk report leaves the mode set; the next report is read
    // for items before its first page line.
    open(lines({"\f", area_bulk_title, sd_101}));
    ASSERT_EQ(next(), design_data_outcome::page);
    EXPECT_EQ(next(), design_data_outcome::no_more_pages);
    EXPECT_TRUE(rptlink::project_scanner.area_bulk_mode);
    open(lines({sd_102}) + equipment_page("200", lines({"  PUMP"})));
    ASSERT_EQ(next(), design_data_outcome::page);
    EXPECT_EQ(scan.item_number, 102u);
    ASSERT_EQ(next(), design_data_outcome::page);
    EXPECT_EQ(scan.item_number, 200u);
}

// Filler lines that make a page text of exactly the wanted length (status character included).
std::string body_for_length(std::size_t wanted, std::size_t heading)
{
    std::size_t remaining = wanted - 1 - heading;
    std::string filler;
    while (remaining > 200) {
        filler += "    " + std::string(95, 'x') + "\n";
        remaining -= 100;
    }
    const std::size_t first = remaining / 2;
    filler += std::string(first - 1, 'x') + "\n" + std::string(remaining - first - 1, 'x') + "\n";
    return filler;
}

TEST_F(DesignDataPages, StatusCharacterCountsTheParts)
{
    const std::size_t heading = equipment_sheet_text("101").size();
    for (const auto &[length, status] :
         std::vector<std::pair<std::size_t, char>>{{6100, '1'}, {6101, '2'}, {8200, '2'}, {8201, '3'}, {40000, '8'}}) {
        SCOPED_TRACE(length);
        open(equipment_page("101", body_for_length(length, heading)));
        ASSERT_EQ(next(), design_data_outcome::page);
        EXPECT_EQ(scan.page_text.size(), length);
        EXPECT_EQ(scan.page_text[0], status);
    }
}

// The export by path and position, as a host walks a report.
struct host_walk {
    explicit host_walk(std::string report_path, int start = 0, int start_kind = 0)
        : path(std::move(report_path)), position(start), kind(start_kind)
    {
    }

    std::string path;
    int position;
    int kind;
    unsigned number = 4711;
    std::string component;
    bool null = false;
    std::string text;

    void next()
    {
        char buffer[RPTLINK_DIRECT_TEXT_SIZE];
        std::strcpy(buffer, "untouched");
        number = 4711;
        page_text result(RUVGetNextItemPageAndComp(path.c_str(), &position, buffer, &number, &kind));
        null = !result;
        text = result ? result.get() : "";
        component = buffer;
    }
};

TEST_F(DesignDataPages, HostWalksTheReportByPathAndPosition)
{
    for (line_ends ends : {line_ends::lf, line_ends::crlf}) {
        SCOPED_TRACE(ends == line_ends::lf ? "LF" : "CRLF");
        open(area_bulk_report, ends);
        host_walk walk(path);
        for (const area_item &item : area_items) {
            walk.next();
            ASSERT_FALSE(walk.null);
            EXPECT_EQ(walk.text, item.text);
            EXPECT_EQ(walk.number, item.number);
            EXPECT_EQ(walk.component, item.component);
            EXPECT_EQ(walk.position, offset(item.next_line));
        }
        walk.next();
        EXPECT_EQ(walk.number, 200u);
        EXPECT_EQ(walk.component, "");
        EXPECT_EQ(walk.kind, 1);
        walk.next();
        EXPECT_EQ(walk.text, "1");
        EXPECT_EQ(walk.number, 0u);
        EXPECT_EQ(walk.position, offset(area_bulk_report.size()));
    }
}

TEST_F(DesignDataPages, HostCallsThatFail)
{
    message_capture messages;
    host_walk missing(dir.file("no-such-report.rpt"), 12, 3);
    missing.next();
    EXPECT_TRUE(missing.null);
    EXPECT_EQ(missing.position, 12);
    EXPECT_EQ(missing.number, 4711u);
    EXPECT_EQ(missing.component, "untouched");
    EXPECT_EQ(missing.kind, 3);

    open(equipment_page("101", body));
    host_walk unreachable(path, -5);
    unreachable.next();
    EXPECT_TRUE(unreachable.null);
    EXPECT_EQ(unreachable.position, -5);
    EXPECT_EQ(unreachable.component, "untouched");
    EXPECT_TRUE(messages.messages().empty());

    // The report ends right after a page line: the position still moves to where the scan stopped.
    open(equipment_page("101", body) + "\f\n  ONE\n");
    host_walk cut(path);
    cut.next();
    EXPECT_TRUE(cut.null);
    EXPECT_EQ(cut.position, static_cast<int>(rptlink::testing::with_line_ends(text, written_with).size()));
    EXPECT_EQ(messages.messages(), std::vector<std::string>{rptlink::messages::error_in_project_page_scan});
}

}  // namespace
