/*
 * Builds small reports and page templates as strings, runs RUX_Create_indiv_files over them and
 * compares the written HTML pages and the three filled lists with exact expected text. A test
 * hands both texts to the fixture's split(), or writes report_path and template_path itself and
 * calls split_into() when it needs to choose the directory or the lists. Afterwards item_numbers,
 * page_names and direct_texts hold one entry per page at the same index, and page() reads a page
 * back for comparison with as_written(). Item names come from item_list, so a test that needs
 * other names must set it before splitting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "item_extraction/scanner_state.h"
#include "rptlink/rptlink.h"
#include "support/fixtures.h"
#include "support/page_splits.h"

namespace {

using rptlink::testing::area_bulk_heading;
using rptlink::testing::area_bulk_item;
using rptlink::testing::area_bulk_title;
using rptlink::testing::at_column;
using rptlink::testing::bulk_column_header;
using rptlink::testing::bulk_listing_line;
using rptlink::testing::bulk_listing_title_line;
using rptlink::testing::component_page;
using rptlink::testing::component_sheet_text;
using rptlink::testing::directory_entries;
using rptlink::testing::equipment_page;
using rptlink::testing::equipment_sheet_text;
using rptlink::testing::host_line_ends;
using rptlink::testing::host_list;
using rptlink::testing::line_ends;
using rptlink::testing::lines;
using rptlink::testing::message_capture;
using rptlink::testing::read_file;
using rptlink::testing::scratch_directory;
using rptlink::testing::summary_block;
using rptlink::testing::with_line_ends;
using rptlink::testing::write_file;

using entries = std::vector<std::pair<std::string, uint64_t>>;

// The code column decides whose row this is: "PIP 101" goes to item 101, whose name starts with BP
// and so takes bulk codes that begin with PIP. The number i makes the rows distinguishable, so
// that a test can see their order on the page.
std::string pipe(int i)
{
    return bulk_listing_line("PIP 101", "PIPE DN" + std::to_string(i) + "        12.5 M     1,000");
}
std::string base(int i) { return bulk_listing_line("CIV 103", "CONCRETE " + std::to_string(i) + "      3 M3     400"); }

// The detailed bulk listing on a page of its own.
std::string listing_page(std::initializer_list<std::string> rows)
{
    std::string text = lines({"\f", bulk_listing_title_line(), " ======= :  CODE:CT: ORIGIN  :"});
    for (const std::string &row : rows)
        text += row + "\n";
    return text;
}

// Lines with a line end after each, as the pieces of a page hold them.
std::string joined(std::initializer_list<std::string> rows)
{
    std::string text;
    for (const std::string &row : rows)
        text += row + "\n";
    return text;
}

const std::string &full_template = rptlink::testing::every_token_template;

// The numbers in the list match those on the sheets and in the listing of three_items, since the
// number is what joins a name to its pieces. The first name also shows how an anchor is formed:
// "BP-101 LINE #1" becomes "BP-101_LINE_$1", with "_" for a blank and "$" for "#".
class ItemPages : public rptlink::testing::page_split_test {
protected:
    ItemPages()
        : page_split_test(RUX_Create_indiv_files,
                          {{"BP-101 LINE #1", 101}, {"BST-102 FRAME", 102}, {"BC-103 BASE", 103}})
    {
    }
};

// An equipment sheet with a summary block and bulk lines, a component sheet without either,
// and an item that only the bulk listing names.
const std::string three_items = equipment_page("101", lines({"  ITEM  FEED PUMP"}) +
                                                        summary_block("  INSTALLED DIRECT COST  123,456 INST'L")) +
                                component_page("102", lines({"  FRAME"})) + listing_page({pipe(1), pipe(2), base(1)});

TEST_F(ItemPages, PageHoldsEveryValueAndPieceOfItsItem)
{
    ASSERT_EQ(split(three_items, full_template), 1);

    // The value beside each number is the sheet kind: 1 for the equipment sheet of 101, 2 for the
    // component sheet of 102, and 0 for 103, which has no sheet. The order is that in which the
    // items are met, so 103 comes last.
    EXPECT_EQ(item_numbers.entries(), (entries{{"101", 1}, {"102", 2}, {"103", 0}}));
    EXPECT_EQ(page_names.entries(), (entries{{"IT000001.htm", 0}, {"IT000002.htm", 0}, {"IT000003.htm", 0}}));
    // A direct text is the cost figure, a line end and the material figure. Item 102 has a sheet
    // but no summary block, which leaves one blank and the line end; item 103 has no sheet at all,
    // which leaves the text empty.
    EXPECT_EQ(direct_texts.entries(), (entries{{"123,456\n12,345", 0}, {" \n", 0}, {"", 0}}));
    // The part files are gone once they were copied into the pages.
    EXPECT_EQ(
        directory_entries(out.path()), (std::vector<std::string>{"IT000001.htm", "IT000002.htm", "IT000003.htm"}));

    // A sheet or summary piece gets one line end added when it is written. The cut before the
    // summary block takes away the line end after "FEED PUMP", so here the added one restores it;
    // the uncut sheet of item 102 in the next test ends with "FRAME" and an empty line instead.
    EXPECT_EQ(page("IT000001.htm"),
              as_written("<html><title>BP-101 LINE #1 101</title>\n"
                         "<p>written 1970-01-01 00:00:00</p>\n"
                         "<a href=\"#RUXIT_BP-101_LINE_$1\">Equipment Design Data</a>\n"
                         "<a href=\"#RUXMX_BP-101_LINE_$1\">Summary Information</a>\n"
                         "<a href=\"#RUXBK_BP-101_LINE_$1\">Detailed Bulks</a>\n"
                         "<a name=\"RUXIT_BP-101_LINE_$1\"></a><pre>_ITEM_PAGE_\n" +
                         equipment_sheet_text("101") + "  ITEM  FEED PUMP\n" +
                         "</pre><a name=\"RUXMX_BP-101_LINE_$1\"></a><pre>_ITEM_MAXI_\n" +
                         summary_block("  INSTALLED DIRECT COST  123,456 INST'L") + "\n" +
                         "</pre><a name=\"RUXBK_BP-101_LINE_$1\"></a><pre>_ITEM_BULK_\n" +
                         std::string(bulk_column_header) + "\n" + joined({pipe(1), pipe(2)}) + "</pre></html>\n"));
}

TEST_F(ItemPages, AbsentPiecesDropTheirLinksAndKeepTheirDestinations)
{
    // Files under the part files' plain names (a user's, or an earlier version's) are not this
    // call's: they reach no page and stay as they are.
    const std::vector<std::pair<std::string, std::string>> earlier = {
        {"M000102.tmp", "EARLIER SUMMARY\n"}, {"B000102.tmp", "EARLIER BULK LINES\n"},
        {"P000103.tmp", "EARLIER SHEET\n"}, {"M000103.tmp", "EARLIER SUMMARY\n"}};
    // These must exist before the split. Item 102 lacks a summary block and bulk lines and item
    // 103 lacks a sheet, so if a page picked up one of these files, its text would show in a piece
    // that is expected to be empty.
    for (const auto &[name, text] : earlier)
        write_file(out.file(name), text);
    ASSERT_EQ(split(three_items, full_template), 1);
    for (const auto &[name, text] : earlier)
        EXPECT_EQ(page(name), as_written(text)) << name;
    EXPECT_EQ(directory_entries(out.path()), (std::vector<std::string>{"B000102.tmp", "IT000001.htm", "IT000002.htm",
                                                                       "IT000003.htm", "M000102.tmp", "M000103.tmp",
                                                                       "P000103.tmp"}));

    // No summary block, no bulk lines.
    EXPECT_EQ(page("IT000002.htm"), as_written("<html><title>BST-102 FRAME 102</title>\n"
                                               "<p>written 1970-01-01 00:00:00</p>\n"
                                               "<a href=\"#RUXIT_BST-102_FRAME\">Component Design Data</a>\n"
                                               "<a name=\"RUXIT_BST-102_FRAME\"></a><pre>_ITEM_PAGE_\n" +
                                               component_sheet_text("102") + "  FRAME\n\n" +
                                               "</pre><a name=\"_DEST_MAXI_\"></a><pre>_ITEM_MAXI_\n"
                                               "</pre><a name=\"_DEST_BULK_\"></a><pre>_ITEM_BULK_\n"
                                               "</pre></html>\n"));
    // Met only in the bulk listing: no sheet, no sheet kind.
    EXPECT_EQ(page("IT000003.htm"), as_written("<html><title>BC-103 BASE 103</title>\n"
                                               "<p>written 1970-01-01 00:00:00</p>\n"
                                               "<a href=\"#RUXBK_BC-103_BASE\">Detailed Bulks</a>\n"
                                               "<a name=\"_DEST_PAGE_\"></a><pre>_ITEM_PAGE_\n"
                                               "</pre><a name=\"_DEST_MAXI_\"></a><pre>_ITEM_MAXI_\n"
                                               "</pre><a name=\"RUXBK_BC-103_BASE\"></a><pre>_ITEM_BULK_\n" +
                                               std::string(bulk_column_header) + "\n" + joined({base(1)}) +
                                               "</pre></html>\n"));
}

// On line one the name goes in first and brings a _BULK_LINK_ with it, which becomes "Detailed
// Bulks" when that token's turn comes. On line two the anchor, which also contains _BULK_LINK_,
// stays whole, so _DEST_PAGE_ must be filled after _BULK_LINK_. The limit of one replacement per
// token starts anew on each template line, as _BULK_LINK_ is filled once on both.
TEST_F(ItemPages, PlaceholdersAreFilledOnceEachInTheirOrder)
{
    host_list named{{"X _BULK_LINK_ #", 5}};
    item_list = named;
    ASSERT_EQ(split(equipment_page("5", lines({"  BODY"})),
                    lines({"_ITEM_NAME_|_TARGET_PAGE_|_ITEM_NAME_|_ITEM_NUM_|_ITEM_NUM_",
                           "_DEST_PAGE_ _ITEM_PAGE_LINK_ _BULK_LINK_ _BULK_LINK_ _DEST_PAGE_"})),
              1);
    // A token that an earlier substitution brought in is replaced when its own turn comes;
    // only the first occurrence of each token is replaced.
    EXPECT_EQ(page("IT000001.htm"),
              as_written("X Detailed Bulks #|RUXIT_X__BULK_LINK__$|_ITEM_NAME_|5|_ITEM_NUM_\n"
                         "RUXIT_X__BULK_LINK__$ Equipment Design Data Detailed Bulks _BULK_LINK_ _DEST_PAGE_\n"));
}

TEST_F(ItemPages, SheetsWithOneItemNumberShareItsPage)
{
    // Files under the part files' plain names are neither added to nor put into the page.
    write_file(out.file("P000101.tmp"), "STALE SHEET\n");
    write_file(out.file("M000101.tmp"), "STALE SUMMARY\n");
    // The second sheet of item 101 is a component sheet with other figures.
    const std::string report =
        equipment_page("101", lines({"  FIRST"}) + summary_block("  INSTALLED DIRECT COST  1 INST'L")) +
        component_page("101", lines({"  SECOND"}) + summary_block("  DEMOLITION COST  2")) + lines({"\f", "  END"});
    ASSERT_EQ(split(report, lines({"P _ITEM_PAGE_LINK_ _ITEM_PAGE_", "M _ITEM_MAXI_"})), 1);

    // The first sheet decides the entries: the kind stays 1 although the second sheet is a
    // component sheet (2), and the direct text keeps the cost 1 although the second summary block
    // says 2.
    EXPECT_EQ(item_numbers.entries(), (entries{{"101", 1}}));
    EXPECT_EQ(direct_texts.texts(), (std::vector<std::string>{"1\n12,345"}));
    EXPECT_EQ(page_names.texts(), (std::vector<std::string>{"IT000001.htm"}));
    // Both sheets and both summary blocks, in report order.
    EXPECT_EQ(page("IT000001.htm"),
              as_written("P Equipment Design Data _ITEM_PAGE_\n" + equipment_sheet_text("101") + "  FIRST\n" +
                         component_sheet_text("101") + "  SECOND\n" + "M _ITEM_MAXI_\n" +
                         summary_block("  INSTALLED DIRECT COST  1 INST'L") + "\n" +
                         summary_block("  DEMOLITION COST  2") + "\n"));
    EXPECT_EQ(directory_entries(out.path()), (std::vector<std::string>{"IT000001.htm", "M000101.tmp", "P000101.tmp"}));
    EXPECT_EQ(page("P000101.tmp"), as_written("STALE SHEET\n"));
}

TEST_F(ItemPages, BulkMaterialSheetsShareThePageOfItemZero)
{
    const std::string &bulk_material_title = rptlink::testing::bulk_material_title;
    const std::string report = lines({"\f", "", bulk_material_title, "  FIRST"}) +
                               lines({"\f", "", bulk_material_title, "  SECOND"});
    ASSERT_EQ(split(report, lines({"[_ITEM_NAME_] _TARGET_PAGE_ _ITEM_NUM_ _ITEM_PAGE_LINK_ _ITEM_PAGE_"})), 1);

    // Item 0 is not in the item list: its name and anchor base are empty.
    EXPECT_EQ(item_numbers.entries(), (entries{{"0", 4}}));
    // The lines "FIRST" and "SECOND" are missing because body lines are not collected for number
    // 0. What remains of each sheet is the form-feed line, an empty line and the title, followed
    // by the one line end added to the piece. Both sheets count as item 0 and so follow each other
    // on one page.
    EXPECT_EQ(page("IT000001.htm"),
        as_written("[] RUXIT_ 0 Bulks Design Data _ITEM_PAGE_\n\f\n\n" + bulk_material_title + "\n\n\f\n\n" +
            bulk_material_title + "\n\n"));
}

// Item 101's rows stand on two listing pages with seven header lines between them. The header
// lines must not reach the page, while the form-feed line does, because it is met before the
// header ends the run.
TEST_F(ItemPages, BulkLinesInTwoRunsShareOneHeader)
{
    // Without a line of another code before the form feed, the page header ends the first run.
    const std::string report =
        listing_page({pipe(1), "\f", "  QOR Project file: PLANT.QOR     PAGE 2", "  LISTING", "", " ====", " : CODE",
                      "", " ====", pipe(2), pipe(3)});
    ASSERT_EQ(split(report, lines({"_ITEM_NUM_ _ITEM_PAGE_LINK_", "_ITEM_BULK_"})), 1);

    EXPECT_EQ(item_numbers.entries(), (entries{{"101", 0}}));
    EXPECT_EQ(direct_texts.texts(), (std::vector<std::string>{""}));
    // With kind 0 the link text is plain "Design Data"; the other kinds put a word before it or,
    // for area bulks, read "Area Bulks Report". The column header stands once although the rows
    // come from two runs.
    EXPECT_EQ(page("IT000001.htm"), as_written("101 Design Data\n_ITEM_BULK_\n" + std::string(bulk_column_header) +
                                               "\n" + joined({pipe(1), "\f", pipe(2), pipe(3)})));
}

TEST_F(ItemPages, EveryAreaBulkItemGetsItsOwnPage)
{
    host_list area_items{{"SD-101 SUPPORTS", 101}, {"SD-102 SUPPORTS", 102}, {"BLDG 7", 7}};
    item_list = area_items;
    const std::string report = lines({"\f", area_bulk_title, " =========", " : BULK  :   ITEM   :"}) +
                               lines({area_bulk_item("SD", "101", "1,500"), "         FIRST",
                                      area_bulk_item("SD", "102", "2,500"), "         SECOND",
                                      area_bulk_item("BLD", "7", "900"), "         THIRD"});
    ASSERT_EQ(split(report, lines({"_ITEM_NAME_: _ITEM_PAGE_LINK_ _ITEM_PAGE_"})), 1);

    EXPECT_EQ(item_numbers.entries(), (entries{{"101", 3}, {"102", 3}, {"7", 3}}));
    EXPECT_EQ(direct_texts.texts(), (std::vector<std::string>{"1,500\n", "2,500\n", "900\n"}));
    // The heading is put above each item's lines; the report's own column heading is not copied.
    // The second line end after the continuation line is the one added to a sheet piece.
    EXPECT_EQ(page("IT000001.htm"),
        as_written("SD-101 SUPPORTS: Area Bulks Report _ITEM_PAGE_\n" + std::string(area_bulk_heading) +
            joined({area_bulk_item("SD", "101", "1,500"), "         FIRST"}) + "\n"));
    EXPECT_EQ(page("IT000002.htm"),
        as_written("SD-102 SUPPORTS: Area Bulks Report _ITEM_PAGE_\n" + std::string(area_bulk_heading) +
            joined({area_bulk_item("SD", "102", "2,500"), "         SECOND"}) + "\n"));
    EXPECT_EQ(page("IT000003.htm"),
        as_written("BLDG 7: Area Bulks Report _ITEM_PAGE_\n" + std::string(area_bulk_heading) +
            joined({area_bulk_item("BLD", "7", "900"), "         THIRD"}) + "\n"));
    // The report ended inside the area bulk report: the scanner's flag stays set.
    EXPECT_TRUE(rptlink::item_scanner.area_bulk_flag);
}

// One item with all three pieces, written from templates that place the marks differently.
struct template_case {
    const char *name;
    std::string template_text;
    std::string page;  // with {P}, {M} and {B} standing for the pieces
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// template_case. Without it a failing case would be printed as raw bytes.
void PrintTo(const template_case &c, std::ostream *out) { *out << c.name; }

// WithParamInterface rather than TestWithParam: ItemPages already derives from ::testing::Test,
// and TestWithParam would bring in a second copy of that base.
class ItemPageTemplates : public ItemPages, public ::testing::WithParamInterface<template_case> {};

TEST_P(ItemPageTemplates, InsertEachPieceAfterItsFirstMark)
{
    const template_case &c = GetParam();
    const std::string sheet = equipment_sheet_text("101") + "  ITEM\n";
    const std::string summary = summary_block("  DEMOLITION COST 5") + "\n";
    const std::string bulks = std::string(bulk_column_header) + "\n" + joined({pipe(1)});
    ASSERT_EQ(split(equipment_page("101", lines({"  ITEM"}) + summary_block("  DEMOLITION COST 5")) +
                        listing_page({pipe(1)}),
                    c.template_text),
              1);

    std::string expected = c.page;
    // Each placeholder is three characters long, which is the 3 given to replace(). Not finding
    // one is normal: the BulkMarkMissing page has no {B}, and the expected text then stays as it
    // is.
    for (const auto &[mark, piece] : {std::pair{"{P}", sheet}, std::pair{"{M}", summary}, std::pair{"{B}", bulks}})
        if (std::size_t at = expected.find(mark); at != std::string::npos)
            expected.replace(at, 3, piece);
    EXPECT_EQ(page("IT000001.htm"), as_written(expected));
    // A piece whose mark the template lacks reaches no page, and its part file goes all the same.
    EXPECT_EQ(directory_entries(out.path()), std::vector<std::string>{"IT000001.htm"});
}

// The expected pages show two rules. Pieces marked on the same line follow that line in the fixed
// order sheet, summary, bulk lines, whatever the order of the marks. And a piece goes in after the
// whole line that holds its mark, so with a last line lacking its line end the bulk header follows
// "101" directly.
INSTANTIATE_TEST_SUITE_P(
    Marks, ItemPageTemplates,
    ::testing::Values(
        template_case{"AllMarksOnOneLine", "_ITEM_BULK_ _ITEM_MAXI_ _ITEM_PAGE_\n",
                      "_ITEM_BULK_ _ITEM_MAXI_ _ITEM_PAGE_\n{P}{M}{B}"},
        template_case{"TwoPageMarks", "1 _ITEM_PAGE_\n2 _ITEM_PAGE_\n_ITEM_MAXI__ITEM_BULK_\n",
                      "1 _ITEM_PAGE_\n{P}2 _ITEM_PAGE_\n_ITEM_MAXI__ITEM_BULK_\n{M}{B}"},
        // The link placeholder is replaced before the marks are looked for.
        template_case{"PageLinkIsNoMark", "_ITEM_PAGE_LINK_ _ITEM_MAXI_ _ITEM_BULK_\n",
                      "Equipment Design Data _ITEM_MAXI_ _ITEM_BULK_\n{M}{B}"},
        template_case{"BulkMarkMissing", "_ITEM_PAGE_\n_ITEM_MAXI_\n", "_ITEM_PAGE_\n{P}_ITEM_MAXI_\n{M}"},
        template_case{"NoMarks", "_ITEM_NUM_", "101"},
        template_case{"LastLineWithoutLineEnd", "_ITEM_PAGE_\n_ITEM_MAXI_\n_ITEM_BULK_ _ITEM_NUM_",
                      "_ITEM_PAGE_\n{P}_ITEM_MAXI_\n{M}_ITEM_BULK_ 101{B}"}));

TEST_F(ItemPages, EarlierPagesAreKeptAndNumberingUsesTheFreeNumbers)
{
    write_file(out.file("IT000001.htm"), "EARLIER 1\n");
    write_file(out.file("IT000003.htm"), "EARLIER 3\n");
    ASSERT_EQ(split(three_items, "_ITEM_NUM_\n"), 1);

    // Numbers 1 and 3 are taken, so the three items get 2, 4 and 5: the search goes on past a used
    // number and leaves its file alone. The template holds just the item number, so the content of
    // a page tells which item got which file.
    EXPECT_EQ(page_names.texts(), (std::vector<std::string>{"IT000002.htm", "IT000004.htm", "IT000005.htm"}));
    EXPECT_EQ(page("IT000001.htm"), as_written("EARLIER 1\n"));
    EXPECT_EQ(page("IT000002.htm"), as_written("101\n"));
    EXPECT_EQ(page("IT000003.htm"), as_written("EARLIER 3\n"));
    EXPECT_EQ(page("IT000004.htm"), as_written("102\n"));
    EXPECT_EQ(page("IT000005.htm"), as_written("103\n"));
}

TEST_F(ItemPages, OutputDirectoryWithOrWithoutItsSeparatorGivesTheSamePages)
{
    write_file(report_path, three_items);
    write_file(template_path, full_template);
    std::string directory = out.with_separator();
    directory.pop_back();
    ASSERT_EQ(split_into(directory), 1);
    std::vector<std::string> first;
    for (const std::string &name : page_names.texts()) {
        first.push_back(page(name));
        // The page must go once it is read. Otherwise IT000001.htm to IT000003.htm would be taken
        // in the second run, and its pages would get the numbers 4 to 6.
        std::filesystem::remove(out.file(name));
    }

    host_list numbers_again;
    host_list names_again;
    host_list texts_again;
    ASSERT_EQ(split_into(out.with_separator(), numbers_again, names_again, texts_again), 1);
    EXPECT_EQ(names_again.entries(), page_names.entries());
    EXPECT_EQ(numbers_again.entries(), item_numbers.entries());
    std::vector<std::string> second;
    for (const std::string &name : names_again.texts())
        second.push_back(page(name));
    EXPECT_EQ(second, first);
    EXPECT_EQ(
        directory_entries(out.path()), (std::vector<std::string>{"IT000001.htm", "IT000002.htm", "IT000003.htm"}));
}

TEST_F(ItemPages, CrlfAndLfReportsGiveTheSamePages)
{
    std::vector<std::vector<std::string>> pages;
    write_file(template_path, full_template);
    for (line_ends ends : {line_ends::lf, line_ends::crlf}) {
        write_file(report_path, three_items, ends);
        host_list numbers;
        host_list names;
        host_list texts;
        ASSERT_EQ(split_into(out.with_separator(), numbers, names, texts), 1);
        std::vector<std::string> these;
        // Reads the directory instead of the name list, so a part file left behind would be
        // compared as well. Removing each file gives the next pass the same free numbers.
        for (const std::string &name : directory_entries(out.path())) {
            these.push_back(page(name));
            std::filesystem::remove(out.file(name));
        }
        pages.push_back(these);
    }
    // Checked before the comparison, since two empty lists would also be equal.
    ASSERT_EQ(pages[0].size(), 3u);
    EXPECT_EQ(pages[1], pages[0]);
}

TEST_F(ItemPages, FailuresGiveZero)
{
    write_file(report_path, three_items);
    write_file(template_path, full_template);
    message_capture messages;
    const std::string directory = out.with_separator();
    const std::string missing = input.file("missing");

    EXPECT_EQ(RUX_Create_indiv_files(report_path.c_str(), missing.c_str(), directory.c_str(), item_numbers, page_names,
                                     direct_texts, items),
              0);
    EXPECT_EQ(RUX_Create_indiv_files(missing.c_str(), template_path.c_str(), directory.c_str(), item_numbers,
                                     page_names, direct_texts, items),
              0);
    EXPECT_EQ(messages.messages(), (std::vector<std::string>{"Cannot open file '" + missing + "'. RG-119"}));
    // Taking the last character of directory keeps the platform's own separator at the end of the
    // missing path.
    const std::string no_directory = out.file("no-such-directory") + directory.back();
    EXPECT_EQ(RUX_Create_indiv_files(report_path.c_str(), template_path.c_str(), no_directory.c_str(), item_numbers,
                                     page_names, direct_texts, items),
              0);
    // None of the three failures may leave a page or a part file behind.
    EXPECT_EQ(directory_entries(out.path()), std::vector<std::string>{});

    // A report without items is no failure: there is nothing to write.
    write_file(report_path, lines({"\f", "  JOB SUMMARY"}));
    host_list numbers;
    EXPECT_EQ(RUX_Create_indiv_files(report_path.c_str(), template_path.c_str(), directory.c_str(), numbers,
                                     page_names, direct_texts, items),
              1);
    EXPECT_EQ(numbers.entries(), entries{});
}

}  // namespace
