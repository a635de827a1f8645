/*
 * Tests the earlier report conversion, rux_to_html_old, and the exports that write its item pages
 * and bulk blocks to a host's stream. The fixture's convert() writes a report and a template to a
 * scratch directory and converts them; the walking helpers then read that same report file, so it
 * must have been written first. Expected documents are either pieced together from the scanners'
 * positions or written out by hand. The HTML templates and the scanner's flag are library state,
 * so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "document_fixtures.h"
#include "item_document/item_document_state.h"
#include "item_extraction/scanner_state.h"
#include "rptlink/rptlink.h"
#include "support/fixtures.h"

namespace {

using namespace rptlink::testing;
using namespace rptlink::testing::document;

// The two _DEST_ lines leave the head and become the anchor lines in front of pages and blocks.
// The TR line is repeated for each item page: item 7 gives a row with #ITEM7, E007 PUMP and
// #BULK7.
const std::string earlier_template = lines({
    "<html><head>",
    "<title>_TITLE_</title>",
    "<a name=\"_DEST_PAGE_\"></a>",
    "<a name=\"_DEST_BULK_\"></a>",
    "<table>_LINKS_TABLE_START_ _LINKS_BODY_START_",
    "<TR><a href=\"#_TARGET_PAGE_\">_ITEM_PAGE_</a> <a href=\"#_TARGET_BULK_\">b</a></TR>",
    "</table>_LINKS_TABLE_END_",
    "<pre>_FINAL_",
    "</pre></html>",
});

// unique_ptr does not call its deleter for a null pointer, so a failed fopen does not end in
// fclose(nullptr).
struct file_closer {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using stream = std::unique_ptr<std::FILE, file_closer>;

struct piece {
    unsigned number;
    std::string text;
};

class EarlierConversion : public ::testing::Test {
protected:
    // The templates and the area bulk flag outlive a call, so without this a test would depend on
    // the ones run before it.
    void SetUp() override
    {
        *rptlink::item_html_templates = {};
        rptlink::item_scanner.area_bulk_flag = false;
    }
    void TearDown() override { SetUp(); }

    int convert(const std::string &report, line_ends ends = line_ends::lf)
    {
        write_file(report_path, report, ends);
        write_file(template_path, earlier_template);
        // The export takes writable character pointers while the path members are const, so it
        // gets copies.
        std::string report_arg = report_path, template_arg = template_path, document_arg = document_path;
        return rux_to_html_old(report_arg.data(), template_arg.data(), document_arg.data(),
                               reinterpret_cast<void *>(static_cast<uintptr_t>(items.handle())));
    }

    // What the scanners give for the report: its item pages and its bulk blocks, and where
    // each walk starts and ends.
    int first_sheet() const
    {
        int position = 0;
        unsigned number = 0;
        int kind = 0;
        char direct[512] = "";
        // The 1 asks for locate mode, where only the position matters; it stays 0 when no sheet is
        // located. The returned text is dropped at once.
        page_text(Get_ItemPage_and_Direct_many(report_path.c_str(), direct, &position, &number, 1, &kind));
        return position;
    }
    // Walks the item pages from the start of the report. The caller gets the last position, which
    // is where the text after the pages begins.
    std::vector<piece> pages(int &position) const
    {
        std::vector<piece> found;
        for (position = 0;;) {
            unsigned number = 0;
            int kind = 0;
            char direct[512] = "";
            page_text text(Get_ItemPage_and_Direct_many(report_path.c_str(), direct, &position, &number, 0, &kind));
            // A null result or the bare text "1" ends the walk. Other texts carry one mark
            // character in front, which the + 1 below skips.
            if (!text || std::string_view(text.get()) == "1")
                return found;
            found.push_back({number, text.get() + 1});
        }
    }
    int bulk_listing() const
    {
        int position = 0;
        unsigned number = 0;
        page_text(Get_Item_Bulks(report_path.c_str(), &position, &number, 1, items.handle()));
        return position;
    }
    // The same walk as pages(), over the bulk blocks; position ends where the rest of the report
    // begins.
    std::vector<piece> blocks(int &position) const
    {
        std::vector<piece> found;
        for (position = 0;;) {
            unsigned number = 0;
            page_text text(Get_Item_Bulks(report_path.c_str(), &position, &number, 0, items.handle()));
            if (!text || std::string_view(text.get()) == "1")
                return found;
            found.push_back({number, text.get() + 1});
        }
    }

    // Declared before the paths, because members are initialised in order and the paths are made
    // from it.
    scratch_directory scratch;
    const std::string report_path = scratch.file("report.txt");
    const std::string template_path = scratch.file("template.htm");
    const std::string document_path = scratch.file("report.htm");
    // Item 9 has no entry, so a sheet with that number shows what an unnamed item gets.
    host_list items{{"E007 PUMP", 7}, {"SD005 ROADS", 5}};
};

std::string sheet_page(unsigned number, const std::string &body)
{
    return lines({page_header, "", number_line(47, number), "", equipment_title}) + body;
}

// Holds two blocks: the PIPE and VALVE lines run together under item 7, and GRAVEL belongs to item
// 5.
const std::string listing = lines({"\f", bulk_listing_title_line(), bulk_listing_line("007   1", "PIPE"),
                                   bulk_listing_line("007   1", "VALVE"), "", "", "", "", "", "",
                                   bulk_listing_line("SD  005", "GRAVEL"), "", "", "", "", "", "",
                                   "\f", listing_header, "  JOB  DATA  SHEET", "  THE END"});

TEST_F(EarlierConversion, TheReportIsCutAtTheScannersPositionsAndEveryPieceIsAnchored)
{
    // The leading text, up to the page header above the first title, is exactly 512 bytes.
    std::string leading = lines({"\f", "  COVER PAGE"});
    // The two lines above take 2 + 13 = 15 bytes and the closing line end, form feed and line end
    // take 3, so 494 x's fill up: 15 + 494 + 3 = 512.
    leading += std::string(512 - leading.size() - 3, 'x') + "\n\f\n";
    ASSERT_EQ(leading.size(), 512u);
    const std::string between = lines({"\f", "  NOTES BEFORE THE LISTING <b>"});
    const std::string report = leading + sheet_page(7, lines({"  BODY 7"})) + "\f\n" +
                               sheet_page(9, lines({"  BODY 9"})) + between + listing;
    // Leaves the report on disk for the walks below. With LF line ends, their positions are also
    // offsets into the report string.
    ASSERT_EQ(convert(report), 1);

    const int pages_start = first_sheet();
    ASSERT_EQ(pages_start, 512);
    int pages_end = 0, listing_end = 0;
    const std::vector<piece> item_pages = pages(pages_end);
    const int listing_start = bulk_listing();
    const std::vector<piece> bulk_blocks = blocks(listing_end);
    ASSERT_EQ(item_pages.size(), 2u);
    ASSERT_EQ(bulk_blocks.size(), 2u);

    std::string body = leading + "\n";
    for (const piece &page : item_pages)
        body += anchor("ITEM" + std::to_string(page.number)) + page.text + "\n";
    // This text belongs to no item and gets no anchor: it runs from where the page walk ended to
    // where the listing was located.
    body += report.substr(pages_end, listing_start - pages_end) + "\n";
    for (const piece &block : bulk_blocks)
        body += anchor("BULK" + std::to_string(block.number)) + block.text + "\n";
    body += report.substr(listing_end) + "\n";
    // One row per item page; an item without a name gets an empty one, every row a bulk link.
    const std::string rows =
        "<TR><a href=\"#ITEM7\">E007 PUMP</a> <a href=\"#BULK7\">b</a></TR>\n"
        "<TR><a href=\"#ITEM9\"></a> <a href=\"#BULK9\">b</a></TR>\n";
    EXPECT_EQ(read_file(document_path),
              as_written(template_head + "<title>report.txt</title>\n" +
                         "<table>_LINKS_TABLE_START_ _LINKS_BODY_START_\n" + rows + "</table>_LINKS_TABLE_END_\n" +
                         "\n" + body + final_block + "\n"));
    // The expected body comes from the scanners too, so notes lost by them would be missing on
    // both sides of the comparison above; this check would notice.
    EXPECT_NE(body.find("NOTES BEFORE THE LISTING <b>"), std::string::npos);
    EXPECT_EQ(own_files_in(scratch.path()), std::vector<std::string>{});

    // The same report with CRLF line ends gives the same document.
    const std::string with_lf = read_file(document_path);
    // Writes to the same document path, so the LF result had to be read before this call.
    ASSERT_EQ(convert(report, line_ends::crlf), 1);
    EXPECT_EQ(read_file(document_path), with_lf);
}

TEST_F(EarlierConversion, AFirstSheetThatLocatesNothingLeavesTheLinksEmpty)
{
    // The first sheet is an area bulk report: locate mode leaves the position at 0.
    const std::string report =
        lines({"\f", area_bulk_title, area_bulk_line("SD", "005", 120)}) + sheet_page(7, "") + listing;
    ASSERT_EQ(convert(report), 1);
    const std::string written = read_file(document_path);
    EXPECT_EQ(written.find("\"ITEM"), std::string::npos);  // no anchor, no link
    // The two empty lines after the title are the line ends of the empty links table and the empty
    // leading text; the report then runs from offset 0 to the listing.
    EXPECT_NE(written.find(as_written("<title>report.txt</title>\n\n\n" + report.substr(0, bulk_listing()) + "\n")),
              std::string::npos);
}

// The exports take the position that a locate call gave. Zero or a null pointer means nothing was
// located, so they return 0 and leave buffer and stream untouched.
TEST_F(EarlierConversion, TheAnchorExportsWriteNothingWithoutALocatedPosition)
{
    write_file(report_path, sheet_page(7, lines({"  BODY"})));
    const std::string body_path = scratch.file("body.txt");
    stream body(std::fopen(body_path.c_str(), "w"));
    char links[4096] = "unchanged";
    int zero = 0;
    EXPECT_EQ(RUX_Create_HTML_ItemPage(report_path.c_str(), links, body.get(), &zero, "<a>", items.handle()), 0);
    EXPECT_EQ(RUX_Create_HTML_ItemPage(report_path.c_str(), links, body.get(), nullptr, "<a>", items.handle()), 0);
    EXPECT_EQ(RUX_Create_HTML_Bulks(report_path.c_str(), body.get(), &zero, "<a>", items.handle()), 0);
    EXPECT_EQ(RUX_Create_HTML_Bulks(report_path.c_str(), body.get(), nullptr, "<a>", items.handle()), 0);
    body.reset();
    EXPECT_STREQ(links, "unchanged");
    EXPECT_EQ(read_file(body_path), "");
}

// The host sizes its buffer by the items in its list, here one, while the rows follow the report's
// sheets, here 40.
TEST_F(EarlierConversion, TheHostsLinksBufferIsNeverOverrun)
{
    std::string report;
    for (unsigned number = 1; number <= 40; ++number)
        report += "\f\n" + sheet_page(number, lines({"  BODY"}));
    write_file(report_path, report);
    write_file(template_path, earlier_template);
    stream page_template(std::fopen(template_path.c_str(), "r"));
    // The table's lines and its row come from the templates loaded here, so this must precede the
    // export.
    ruxhtml_get_templates(page_template.get());

    host_list one_item{{"E001 " + std::string(400, 'N'), 1}};
    const std::size_t capacity = 1 * 1024 + 2048;  // what the host allocates for one item
    // The 64 bytes behind the capacity of 3072 are a guard: they must still be # afterwards.
    std::vector<char> links(capacity + 64, '#');
    const std::string body_path = scratch.file("body.txt");
    stream body(std::fopen(body_path.c_str(), "w"));
    // Nonzero, so the sheets count as located. On return it holds the end of the walk, here the
    // file's size in bytes.
    int position = 1;
    ASSERT_EQ(RUX_Create_HTML_ItemPage(report_path.c_str(), links.data(), body.get(), &position,
                                       "<a name=\"_DEST_PAGE_\"></a>\n", one_item.handle()),
              1);
    body.reset();
    const std::string table(links.data());
    EXPECT_LT(table.size(), capacity);
    // The closing line must be there too, so cutting the table off at the buffer's end would not
    // pass.
    EXPECT_TRUE(table.ends_with("</table>_LINKS_TABLE_END_\n"));
    EXPECT_EQ(std::string(links.begin() + capacity, links.end()), std::string(64, '#'));
    // Every page still gets its anchor and text.
    const std::string written = read_file(body_path);
    EXPECT_NE(written.find("<a name=\"ITEM40\"></a>"), std::string::npos);
    EXPECT_EQ(position, static_cast<int>(with_line_ends(report, host_line_ends).size()));
}

// Small reports and their documents as written out by hand: the links table, the leading text,
// each item page behind its anchor line, the text up to the listing, each bulk block behind its
// anchor line and the rest, every stretch followed by a line end. An item page is the page with
// its header, its number line and its title, each after a line of its own, then its body.
TEST_F(EarlierConversion, SmallReportsGiveTheirDocuments)
{
    const std::string head = template_head + "<title>report.txt</title>\n<table>_LINKS_TABLE_START_ _LINKS_BODY_START_\n";
    const std::string table_end = "</table>_LINKS_TABLE_END_\n\n";
    // The blank lines after the header and the number line come back as one space. The form feed
    // in front appears even when the report has none there, as in the first case.
    auto item_page = [](unsigned number, const std::string &body) {
        return anchor("ITEM" + std::to_string(number)) + "\f\n\n" + page_header + "\n \n" + number_line(47, number) +
               "\n \n" + equipment_title + "\n" + body;
    };
    const std::string listing_title = bulk_listing_title_line() + "\n";
    const std::string pipe = bulk_listing_line("007   1", "PIPE") + "\n";
    const std::string gravel = bulk_listing_line("SD  005", "GRAVEL") + "\n";
    const std::string last_line = "  END OF THE REPORT, PAGE 9\n";
    struct document_case {
        const char *what;
        std::string report;
        std::string document;
    };
    // An empty stretch still gets its line end. In the first case three follow the page: its own,
    // that of the empty text before a listing and that of the empty rest.
    const std::vector<document_case> cases = {
        {"a sheet and no listing", "  COVER\n" + sheet_page(7, "  BODY 7\n"),
         head + "<TR><a href=\"#ITEM7\">E007 PUMP</a> <a href=\"#BULK7\">b</a></TR>\n" + table_end + "  COVER\n\n" +
             item_page(7, "  BODY 7\n") + "\n\n\n" + final_block + "\n"},
        // The listing's title line stands where the text before the listing ends; the bulk
        // blocks start at their first line, and short lines go on an item's block.
        {"two sheets and a listing",
         "  COVER\n" + sheet_page(7, "  BODY 7\n") + "\f\n" + sheet_page(5, "  BODY 5\n") + "\f\n" + listing_title + pipe +
             gravel + "\n\n\n\n\n\n" + last_line,
         head + "<TR><a href=\"#ITEM7\">E007 PUMP</a> <a href=\"#BULK7\">b</a></TR>\n" +
             "<TR><a href=\"#ITEM5\">SD005 ROADS</a> <a href=\"#BULK5\">b</a></TR>\n" + table_end + "  COVER\n\n" +
             item_page(7, "  BODY 7\n") + "\n" + item_page(5, "  BODY 5\n") + "\n" + "\f\n\n" + anchor("BULK7") + pipe +
             "\n" + anchor("BULK5") + gravel + " \n \n \n \n \n \n" + "\n" + last_line + "\n" + final_block + "\n"},
        // Without an item sheet the links table has no rows, and every part of the report is
        // written once.
        {"a listing and no sheet", "  COVER\n" + listing_title + pipe + last_line,
         head + table_end + "  COVER\n\n\n" + anchor("BULK7") + pipe + "\n" + last_line + "\n" + final_block + "\n"},
        {"text alone", "  COVER\n  NOTHING ELSE\n",
         head + table_end + "  COVER\n  NOTHING ELSE\n\n\n\n" + final_block + "\n"},
    };
    for (const document_case &c : cases) {
        SCOPED_TRACE(c.what);
        // Stops at a failed conversion, because the cases share one document path and could
        // otherwise be compared with the previous case's file.
        ASSERT_EQ(convert(c.report), 1);
        EXPECT_EQ(read_file(document_path), as_written(c.document));
    }
}

}  // namespace
