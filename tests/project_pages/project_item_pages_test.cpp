#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "rptlink/rptlink.h"
#include "support/fixtures.h"
#include "support/page_splits.h"

namespace {

using rptlink::testing::area_bulk_heading;
using rptlink::testing::area_bulk_item;
using rptlink::testing::area_bulk_title;
using rptlink::testing::block_text;
using rptlink::testing::bulk_column_header;
using rptlink::testing::bulk_listing_line;
using rptlink::testing::bulk_listing_title_line;
using rptlink::testing::component_page;
using rptlink::testing::component_sheet_text;
using rptlink::testing::component_table;
using rptlink::testing::dash_line;
using rptlink::testing::data_line;
using rptlink::testing::directory_entries;
using rptlink::testing::equipment_page;
using rptlink::testing::equipment_sheet_text;
using rptlink::testing::host_line_ends;
using rptlink::testing::host_list;
using rptlink::testing::lines;
using rptlink::testing::read_file;
using rptlink::testing::scratch_directory;
using rptlink::testing::total_line;
using rptlink::testing::with_line_ends;
using rptlink::testing::write_file;

using entries = std::vector<std::pair<std::string, uint64_t>>;
using block = std::vector<std::string>;

// Every token, and the caption of the item's design data on a line of its own (where the link
// to the design data is dropped, it still shows).
const std::string full_template = lines({"<p>_ITEM_PAGE_LINK_</p>"}) + rptlink::testing::every_token_template;

// The report has this heading between the area bulk title and the items, while the expected pages
// show area_bulk_heading above an item instead. The constants from here on are built at program
// start in the order they stand, so project_report has to come after the pieces it joins.
const std::string report_heading = " : BULK  :   ITEM   :  D E S C R I P T I O N";
// The last argument is the total that can become the item's direct text. 900 stays for item 104
// and 2,000 for item 101, but the 1,500 of item 103 is lost again, because base_103 comes later in
// the report.
const std::string sd_103 = area_bulk_item("SD", "103", "1,500");
const std::string bld_104 = area_bulk_item("BLD", "104", "900");
const std::string sd_101 = area_bulk_item("SD", "101", "2,000");
// The two values of a total line come out as one direct text on two lines, here 12,000 and 150.
// base_103 has no total line, which is the case that empties a text set earlier.
const block vessel_102{dash_line("102"), data_line("SHELL   CS"), total_line("12,000", "150")};
const block base_103{dash_line("103"), data_line("BASE PLATE"), data_line("ANCHORS  M24")};
const block exchanger_105{dash_line("105", "EXCHANGER  SS"), data_line("TUBES   SS"), total_line("5,000", "50")};
// Item 101 has two listing lines, which must arrive together and in this order under one column
// header. Item 106 occurs nowhere else in the report, so its page shows what is dropped when an
// item has neither design data nor a component block.
const std::string pipe_101a = bulk_listing_line("PIP 101", "PIPE DN50       12.5 M     1,000");
const std::string pipe_101b = bulk_listing_line("PIP 101", "ELBOW DN50        4 EA       200");
const std::string pipe_106 = bulk_listing_line("PIP 106", "PIPE DN80          3 M       600");

// Design data pages (item 101 twice), an area bulk page (101 again), the component table and
// the detailed bulk listing.
const std::string project_report =
    equipment_page("101", lines({"  PUMP P-101", "    CAPACITY 100 M3/H"})) +
    component_page("102", lines({"  VESSEL V-102"})) + equipment_page("101", lines({"  PUMP P-101 SPARE"})) +
    lines({"\f", area_bulk_title, report_heading, sd_103, "         SUPPORT CONTINUED", bld_104, sd_101}) +
    component_page("104", lines({"  BUILDING DATA"})) + lines({"\f", "  APPENDIX B - COMPONENT DESIGN DATA", ""}) +
    component_table({vessel_102, base_103, exchanger_105}) +
    lines({"\f", bulk_listing_title_line(), " ======= :  CODE:CT: ORIGIN  :", pipe_101a, pipe_101b, pipe_106});

// Ties the shared split fixture to RUV_create_indiv_files and a fixed list of item names. The
// directories, host lists and page helpers come from the base class, so a test supplies a report
// and, where it matters, its own template.
class ProjectItemPages : public rptlink::testing::page_split_test {
protected:
    // These names also become link targets, with blanks turned into underscores and # into $:
    // BP-106 LINE #6 is expected as RUVBK_BP-106_LINE_$6. An item of the report that is absent
    // here, such as item 7 in a later test, still gets a page.
    ProjectItemPages()
        : page_split_test(RUV_create_indiv_files,
                          {{"BP-101 PUMP LINE", 101}, {"V-102 VESSEL", 102}, {"SD-103 SUPPORTS", 103},
                           {"BLDG-104", 104}, {"C-105 EXCHANGER", 105}, {"BP-106 LINE #6", 106}})
    {
    }

    int split(const std::string &report, const std::string &template_text = full_template)
    {
        // The class name is needed: this method hides the base's split, so an unqualified call
        // would call itself without end.
        return page_split_test::split(report, template_text);
    }
};

TEST_F(ProjectItemPages, EachItemGetsItsPiecesAndItsComponentText)
{
    // The number beside each item is the kind of the first design data page that named it: 1
    // equipment, 2 component, 3 area bulk, 0 none. Item 101 stays 1 although an area bulk item
    // follows, and item 104 stays 3 although a component page follows.
    ASSERT_EQ(split(project_report), 1);
    // Design data pages first, then the items met only in the bulk listing, then those met
    // only in the component table.
    EXPECT_EQ(item_numbers.entries(),
              (entries{{"101", 1}, {"102", 2}, {"103", 3}, {"104", 3}, {"106", 0}, {"105", 0}}));
    // File names count the pages made and follow the order of the entries, not the item numbers,
    // so CP000005.htm belongs to item 106 and CP000006.htm to item 105.
    EXPECT_EQ(page_names.texts(), (std::vector<std::string>{"CP000001.htm", "CP000002.htm", "CP000003.htm",
                                                            "CP000004.htm", "CP000005.htm", "CP000006.htm"}));
    // An area bulk item's total replaces what an earlier page gave (101), another kind leaves it
    // (104); a component block's totals replace every earlier text, also with none (103).
    EXPECT_EQ(direct_texts.texts(),
              (std::vector<std::string>{"2,000", "12,000\n150", "", "900", "", "5,000\n50"}));

    // Both design data pages of item 101 and its area bulk item, then its bulk lines.
    EXPECT_EQ(page("CP000001.htm"),
              as_written(lines({"<! RUV FILE>", "<p>Equipment Design Data</p>",
                                "<html><title>BP-101 PUMP LINE 101</title>",
                                "<p>written 1970-01-01 00:00:00</p>",
                                "<a href=\"#RUVIT_BP-101_PUMP_LINE\">Equipment Design Data</a>",
                                "<a href=\"#RUVBK_BP-101_PUMP_LINE\">Detailed Bulks</a>",
                                "<a name=\"RUVIT_BP-101_PUMP_LINE\"></a><pre>_ITEM_PAGE_"}) +
                         equipment_sheet_text("101") + "  PUMP P-101\n    CAPACITY 100 M3/H\n\n" +
                         equipment_sheet_text("101") + "  PUMP P-101 SPARE\n\n" + std::string(area_bulk_heading) +
                         sd_101 + "\n\n" +
                         lines({"</pre><a name=\"_DEST_MAXI_\"></a><pre>_ITEM_MAXI_",
                                "</pre><a name=\"RUVBK_BP-101_PUMP_LINE\"></a><pre>_ITEM_BULK_"}) +
                         std::string(bulk_column_header) + "\n" + lines({pipe_101a, pipe_101b, "</pre></html>"})));
    // Its design data page and its component block.
    const std::string vessel_page = page("CP000002.htm");
    EXPECT_NE(vessel_page.find(as_written(component_sheet_text("102") + "  VESSEL V-102\n\n")), std::string::npos);
    // The first character of the block text is not part of the page, hence the substr(1).
    EXPECT_NE(vessel_page.find(as_written("<a name=\"RUVMX_V-102_VESSEL\"></a><pre>_ITEM_MAXI_\n" +
                                          block_text(vessel_102).substr(1) + "\n</pre>")),
              std::string::npos);
    // The area bulk item and the component page of item 104 on one page.
    EXPECT_NE(page("CP000004.htm")
                  .find(as_written(std::string(area_bulk_heading) + bld_104 + "\n\n" + component_sheet_text("104") +
                                   "  BUILDING DATA\n\n")),
              std::string::npos);
    // An item met only in the bulk listing: no design data or component block links.
    EXPECT_EQ(page("CP000005.htm"),
              as_written(lines({"<! RUV FILE>", "<p>Design Data</p>", "<html><title>BP-106 LINE #6 106</title>",
                                "<p>written 1970-01-01 00:00:00</p>",
                                "<a href=\"#RUVBK_BP-106_LINE_$6\">Detailed Bulks</a>",
                                "<a name=\"_DEST_PAGE_\"></a><pre>_ITEM_PAGE_",
                                "</pre><a name=\"_DEST_MAXI_\"></a><pre>_ITEM_MAXI_",
                                "</pre><a name=\"RUVBK_BP-106_LINE_$6\"></a><pre>_ITEM_BULK_"}) +
                         std::string(bulk_column_header) + "\n" + lines({pipe_106, "</pre></html>"})));
    // An item with only its component block.
    EXPECT_EQ(page("CP000006.htm"),
              as_written(lines({"<! RUV FILE>", "<p>Design Data</p>", "<html><title>C-105 EXCHANGER 105</title>",
                                "<p>written 1970-01-01 00:00:00</p>",
                                "<a href=\"#RUVMX_C-105_EXCHANGER\">Summary Information</a>",
                                "<a name=\"_DEST_PAGE_\"></a><pre>_ITEM_PAGE_",
                                "</pre><a name=\"RUVMX_C-105_EXCHANGER\"></a><pre>_ITEM_MAXI_"}) +
                         block_text(exchanger_105).substr(1) + "\n" +
                         lines({"</pre><a name=\"_DEST_BULK_\"></a><pre>_ITEM_BULK_", "</pre></html>"})));
    // Every part file was copied and removed.
    EXPECT_EQ(directory_entries(out.path()),
              (std::vector<std::string>{"CP000001.htm", "CP000002.htm", "CP000003.htm", "CP000004.htm",
                                        "CP000005.htm", "CP000006.htm"}));
}

TEST_F(ProjectItemPages, EarlierPagesAndPartFilesOfOtherRunsStayAsTheyAre)
{
    // This name is taken, so the second item moves on to CP000003.htm and the sixth ends at
    // CP000007.htm. The numbering skips a used name and does not overwrite it.
    write_file(out.file("CP000002.htm"), "an earlier page\n");
    // Files under the part files' plain names are not this call's: never inserted, never removed.
    write_file(out.file("M000101.tmp"), "a block of another report\n");
    // Both names are ones this run could use for its own items. Item 101 has no component block in
    // the report and item 106 no design data page, so a split that merely looked for a file on
    // disk would pick up these foreign texts.
    write_file(out.file("P000106.tmp"), "a page of another report\n");
    ASSERT_EQ(split(project_report), 1);
    EXPECT_EQ(page_names.texts(), (std::vector<std::string>{"CP000001.htm", "CP000003.htm", "CP000004.htm",
                                                            "CP000005.htm", "CP000006.htm", "CP000007.htm"}));
    EXPECT_EQ(page("CP000002.htm"), as_written("an earlier page\n"));
    EXPECT_EQ(page("CP000001.htm").find("another report"), std::string::npos);
    // With one number skipped, this is the page of item 106, the item whose part file name was
    // already taken by P000106.tmp.
    EXPECT_EQ(page("CP000006.htm").find("another report"), std::string::npos);
    EXPECT_EQ(page("M000101.tmp"), as_written("a block of another report\n"));
    EXPECT_EQ(page("P000106.tmp"), as_written("a page of another report\n"));
}

TEST_F(ProjectItemPages, MarkerLineComesBeforeTheTemplatesFirstLine)
{
    ASSERT_EQ(split(equipment_page("7", lines({"  PUMP"})) + lines({"\f", "  APPENDIX B", ""}) +
                        component_table({{dash_line("7"), total_line("1", "2")}}),
                    lines({"first _ITEM_NUM_", "_ITEM_PAGE_"})),
              1);
    EXPECT_EQ(page("CP000001.htm"),
              as_written(lines({"<! RUV FILE>", "first 7", "_ITEM_PAGE_"}) + equipment_sheet_text("7") + "  PUMP\n\n"));
    // The template has no mark for the component block: it reaches no page, and its part file
    // goes with the others.
    EXPECT_EQ(directory_entries(out.path()), std::vector<std::string>{"CP000001.htm"});
}

TEST_F(ProjectItemPages, FailuresGiveZeroAndLeaveNoPartFiles)
{
    write_file(template_path, full_template);
    write_file(report_path, project_report);
    EXPECT_EQ(RUV_create_indiv_files(input.file("no-such-report").c_str(), template_path.c_str(),
                                     out.with_separator().c_str(), item_numbers, page_names, direct_texts, items),
              0);
    EXPECT_EQ(RUV_create_indiv_files(report_path.c_str(), input.file("no-such-template").c_str(),
                                     out.with_separator().c_str(), item_numbers, page_names, direct_texts, items),
              0);
    EXPECT_EQ(split_into(out.file("no-such-directory")), 0);
    EXPECT_TRUE(item_numbers.entries().empty());

    // The report ends right after a page line of the third design data page.
    rptlink::testing::message_capture messages;
    host_list numbers_before_failure;
    write_file(report_path, equipment_page("101", lines({"  PUMP"})) + component_page("102", lines({"  VESSEL"})) +
                                "\f\n  ONE\n");
    EXPECT_EQ(RUV_create_indiv_files(report_path.c_str(), template_path.c_str(), out.with_separator().c_str(),
                                     numbers_before_failure, page_names, direct_texts, items),
              0);
    EXPECT_EQ(numbers_before_failure.texts(), (std::vector<std::string>{"101"}));
    EXPECT_EQ(messages.messages(), std::vector<std::string>{"Error in Get_ItemPage_and_comp2"});
    EXPECT_EQ(directory_entries(out.path()), std::vector<std::string>{});
}

}  // namespace
