// The page writer given the data of the project report's pages: the page prefix, the anchor
// prefixes and the marker line are all that differ from the item report's pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/item_names.h"
#include "frame/line_reader.h"
#include "frame/page_format.h"
#include "frame/page_template.h"
#include "frame/page_writer.h"
#include "frame/part_files.h"
#include "support/fixtures.h"

namespace {

using rptlink::piece_kind;
using rptlink::testing::directory_entries;
using rptlink::testing::host_line_ends;
using rptlink::testing::host_list;
using rptlink::testing::lines;
using rptlink::testing::read_file;
using rptlink::testing::scratch_directory;
using rptlink::testing::with_line_ends;
using rptlink::testing::write_file;

// The first prefix marks the anchor of the page section and the second that of the summary
// section, each put before the item's anchor name: RUVIT_ and "SD-7 SUPPORTS" give
// RUVIT_SD-7_SUPPORTS. The marker becomes the first line of a page.
constexpr rptlink::page_format project_report_pages{"CP", {{{"RUVIT_", "RUVMX_", "RUVBK_"}}}, "<! RUV FILE>"};

TEST(PageWriter, ProjectReportPagesDifferOnlyByTheirData)
{
    // Time zero makes _TIME_ come out as 1970-01-01 00:00:00, so whole pages can be compared.
    rptlink::testing::scoped_environment_variable epoch("SOURCE_DATE_EPOCH", "0");
    scratch_directory input;
    scratch_directory out;
    // Each section has a link line and a destination line. A section without a piece loses its
    // link line, while its destination line stays with the token unreplaced.
    write_file(input.file("item-page.htm"),
               lines({"<title>_ITEM_NAME_ _ITEM_NUM_ _TIME_</title>", "<a href=\"#_TARGET_PAGE_\">_ITEM_PAGE_LINK_</a>",
                      "<a href=\"#_TARGET_MAXI_\">_MAXI_BLOCK_LINK_</a>", "<a href=\"#_TARGET_BULK_\">_BULK_LINK_</a>",
                      "<a name=\"_DEST_PAGE_\"></a>_ITEM_PAGE_", "<a name=\"_DEST_MAXI_\"></a>_ITEM_MAXI_",
                      "<a name=\"_DEST_BULK_\"></a>_ITEM_BULK_"}));
    rptlink::line_reader template_file = rptlink::line_reader::open(input.file("item-page.htm"));
    const rptlink::page_template page_template(template_file);

    // The number beside each name is what the pieces and the add_item calls below refer to; the
    // title shows both.
    host_list items{{"SD-7 SUPPORTS", 7}, {"C-9 VESSEL", 9}};
    host_list item_numbers, page_names, direct_texts;
    rptlink::part_files parts(out.with_separator());
    const rptlink::item_name_index names(items);
    rptlink::page_writer pages(project_report_pages, page_template, parts,
                               {item_numbers.handle(), page_names.handle(), direct_texts.handle()}, names);
    // An area bulk item's design data, and an item with its component block alone.
    ASSERT_TRUE(parts.write_piece(piece_kind::page, 7, "  SD  007  PIPE SUPPORTS"));
    // The 3 goes with the item number into the first list and the text into the third, giving
    // {"7", 3} and "1,500".
    pages.add_item(7, 3, "1,500");
    ASSERT_TRUE(parts.write_piece(piece_kind::summary, 9, "  COMPONENT BLOCK"));
    pages.add_item(9, 0, "2,000");
    pages.add_item(7, 1, "again");  // an item enters the lists once
    ASSERT_TRUE(pages.write_pages());

    EXPECT_EQ(item_numbers.entries(), (std::vector<std::pair<std::string, uint64_t>>{{"7", 3}, {"9", 0}}));
    EXPECT_EQ(direct_texts.texts(), (std::vector<std::string>{"1,500", "2,000"}));
    // Pages are numbered in the order the items were added, starting at 1 in an empty directory,
    // and not by item number: item 7 gets page 1 and item 9 page 2.
    EXPECT_EQ(page_names.texts(), (std::vector<std::string>{"CP000001.htm", "CP000002.htm"}));
    EXPECT_EQ(read_file(out.file("CP000001.htm")),
              with_line_ends(lines({"<! RUV FILE>", "<title>SD-7 SUPPORTS 7 1970-01-01 00:00:00</title>",
                                    "<a href=\"#RUVIT_SD-7_SUPPORTS\">Area Bulks Report</a>",
                                    "<a name=\"RUVIT_SD-7_SUPPORTS\"></a>_ITEM_PAGE_", "  SD  007  PIPE SUPPORTS",
                                    "<a name=\"_DEST_MAXI_\"></a>_ITEM_MAXI_", "<a name=\"_DEST_BULK_\"></a>_ITEM_BULK_"}),
                             host_line_ends));
    // Item 9 has a summary piece alone: that section's link and anchor are filled and the piece
    // follows its destination line, while the links of the other two sections are left out.
    EXPECT_EQ(read_file(out.file("CP000002.htm")),
              with_line_ends(lines({"<! RUV FILE>", "<title>C-9 VESSEL 9 1970-01-01 00:00:00</title>",
                                    "<a href=\"#RUVMX_C-9_VESSEL\">Summary Information</a>",
                                    "<a name=\"_DEST_PAGE_\"></a>_ITEM_PAGE_",
                                    "<a name=\"RUVMX_C-9_VESSEL\"></a>_ITEM_MAXI_", "  COMPONENT BLOCK",
                                    "<a name=\"_DEST_BULK_\"></a>_ITEM_BULK_"}),
                             host_line_ends));
    // The stored pieces leave no part files behind once the pages are written. The template lies
    // in the input directory and so does not show up here.
    EXPECT_EQ(directory_entries(out.path()), (std::vector<std::string>{"CP000001.htm", "CP000002.htm"}));
}

}  // namespace
