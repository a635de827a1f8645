// The content of one topic: its heading and report lines, each once, with the item blocks of the
// bulk listing, the design data sheets and the equipment lists, and the links table they make.
#include <gtest/gtest.h>

#include <string>

#include "frame/line_reader.h"
#include "navigation_fixtures.h"
#include "project_report/sample_reports.h"

namespace {

using namespace rptlink::testing;
using namespace rptlink::testing::navigation;

// An item block's start marker and heading.
std::string item_start(std::string_view name, std::string_view item, bool line_end = true)
{
    return opens(name) + heading(item, name) + (line_end ? "\n" : "");
}

class TopicContent : public ::testing::Test {
protected:
    // The report as one topic of the appendices; the topic's content (its heading first).
    std::string content_of(std::string_view title, const std::string &report, long long start = 0, long long end = -1)
    {
        files.report(report);
        const long size = static_cast<long>(with_line_ends(report, host_line_ends).size());
        const std::string topic(title);
        expect_converted(tree.list({{"Appendices", tree.list({{topic, tree.record(topic, start, end < 0 ? size : end)}})}}));
        return files.block_content(anchor_of(topic));
    }
    // The same under a report group: the content of its sub-entry.
    std::string group_content_of(std::string_view title, const std::string &report)
    {
        files.report(report);
        const long size = static_cast<long>(with_line_ends(report, host_line_ends).size());
        const std::string topic(title);
        const rl_list pair = tree.list({{topic, tree.record(topic, 0, size)}});
        expect_converted(tree.list({{"Report Group Information", tree.list({{"AREA 1", pair}})}}));
        return files.block_content(anchor_of(topic) + "_AREA_1");
    }
    static std::string anchor_of(std::string text)
    {
        for (char &c : text)
            c = c == ' ' ? '_' : c == '#' ? '$' : c;
        return text;
    }
    void expect_converted(rl_list topics) { ASSERT_EQ(files.convert(topics), RPTLINK_NAV_DONE); }

    converter files;
    tree_builder tree;
};

TEST_F(TopicContent, AnOrdinaryTopicIsItsHeadingAndItsLinesUnchanged)
{
    const std::string report = lines({"  first <b>line</b>  ", "", "\f PAGE 2", "last"});
    EXPECT_EQ(content_of("Master summary", report), heading("Master summary", "Master_summary") + report);
    // Only the lines from the start offset up to the end offset.
    const long second = line_offset(report, 1, host_line_ends), fourth = line_offset(report, 3, host_line_ends);
    EXPECT_EQ(content_of("Master summary", report, second, fourth),
              heading("Master summary", "Master_summary") + "\n\f PAGE 2\n");
    EXPECT_EQ(content_of("Master summary", report, fourth, second), heading("Master summary", "Master_summary"));
    // An end beyond the report stops at its end.
    EXPECT_EQ(content_of("Master summary", report, 0, 1LL << 40), heading("Master summary", "Master_summary") + report);
}

// A report of many lines, built to put chosen lines at chosen offsets of the file as the host
// writes it.
struct long_report {
    std::string text;
    std::size_t written = 0;  // the size of the file so far
    const std::size_t line_end = with_line_ends("\n", host_line_ends).size();

    void add(const std::string &line)
    {
        text += line + "\n";
        written += line.size() + line_end;
    }
    // Lines of "x" that no rule looks at, the last one ending at the offset.
    void fill_to(std::size_t offset)
    {
        for (std::size_t i = 0; written + 150 < offset; ++i)
            add(std::string(20 + (i * 37) % 100, 'x'));
        add(std::string(offset - written - line_end, 'x'));
    }
};

// The file's text as the copy reads it: "\r\n" as "\n", a line with a NUL byte up to that byte
// (its line end lost), then with "\n" line ends as the document is read back.
std::string as_read(const std::string &written)
{
    std::string read;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i] == '\r' && i + 1 < written.size() && written[i + 1] == '\n')
            continue;
        if (written[i] == '\0') {
            while (i < written.size() && written[i] != '\n')
                ++i;
            continue;
        }
        read += written[i];
    }
    return with_line_ends(read, line_ends::lf);
}

// Lines that no rule touches are copied in runs of the reader's block: a line that ends where the
// block ends, lines that the block's end cuts, lines read the long way (a carriage return, a NUL
// byte, a line longer than a piece) and a last line without its line end come out as read, in
// every kind of topic.
TEST_F(TopicContent, PlainLinesAreCopiedAsReadOverTheReadersBlocks)
{
    constexpr std::size_t block = rptlink::line_reader::report_block_size;
    long_report report;
    report.fill_to(block);
    report.fill_to(2 * block - 3);
    report.add("xx\rxxxxxxxx");
    report.add("xxxx\r");
    report.fill_to(3 * block - 4);
    report.add(std::string("xxx\0xxxxxxx", 11));
    report.fill_to(4 * block - 700);
    report.add(std::string(1500, 'x'));
    report.add("\f");
    report.text += "the last line without its end";
    const std::string copied = as_read(with_line_ends(report.text, host_line_ends));
    for (const std::string title : {"Master summary", "Detailed bulks", "Design data sheets", "Equipment List"}) {
        SCOPED_TRACE(title);
        EXPECT_TRUE(content_of(title, report.text) == heading(title, anchor_of(title)) + copied);
    }
}

// ---- The detailed bulk listing ----------------------------------------------------------------

const std::string rule = " " + std::string(127, '=');
std::string item1(std::string_view text) { return bulk_listing_line("001   1", text); }
std::string item2(std::string_view text) { return bulk_listing_line("002   2", text); }
const std::string heading1 = "_BK_E001_PUMP";
const std::string heading2 = "_BK_E002_DRUM";

TEST_F(TopicContent, BulkItemsFollowTheirOriginFieldAndTheNextItemStartsBeforeTheLastEnds)
{
    const std::string title = bulk_listing_title_line();
    const std::string report = lines({title, item1("PIPE"), item1("VALVE"), bulk_listing_line("XYZ   9", "OTHER"),
                                      item1("FLANGE"), item2("NOZZLE"), item2("GASKET"), rule});
    // A line of another origin field that the item's own follows within five lines keeps it open;
    // the first line of item 2 ends item 1 and starts item 2, whose start comes first.
    EXPECT_EQ(content_of("Detailed bulks", report),
              heading("Detailed bulks", "Detailed_bulks") + lines({title}) + item_start(heading1, "E001 PUMP", false) +
                  lines({item1("PIPE"), item1("VALVE"), bulk_listing_line("XYZ   9", "OTHER"), item1("FLANGE")}) +
                  item_start(heading2, "E002 DRUM", false) + closes(heading1) + lines({item2("NOZZLE"), item2("GASKET")}) +
                  closes(heading2) + lines({rule}));
}

TEST_F(TopicContent, ABulkItemGoesOnOverAPageBreakWithItsPageHeader)
{
    const std::string header = " QOR Project file: PLANT01                PAGE   9";
    const std::string filler = " :     :  :        :       :        I T E M         :";
    // The check pauses over the header lines: five lines of another origin field after the page
    // header would otherwise end the item.
    const std::string report = lines({item1("PIPE"), rule, "\f", header, filler, filler, filler, filler, filler,
                                      item1("VALVE"), rule, " PAGE TOTAL"});
    EXPECT_EQ(content_of("Detailed Bulks listing", report),
              heading("Detailed Bulks listing", "Detailed_Bulks_listing") + item_start(heading1, "E001 PUMP", false) +
                  lines({item1("PIPE"), rule, "\f", header, filler, filler, filler, filler, filler, item1("VALVE")}) +
                  closes(heading1) + lines({rule, " PAGE TOTAL"}));
    // A page break that no page header follows ends the item before the line that looked ahead;
    // the item's number again then starts no block, since the number before is still the same.
    const std::string ended = lines({item1("PIPE"), rule, "\f", " JOB  DATA  SHEET", item1("VALVE")});
    EXPECT_EQ(content_of("Detailed bulks", ended),
              heading("Detailed bulks", "Detailed_bulks") + item_start(heading1, "E001 PUMP", false) +
                  lines({item1("PIPE")}) + closes(heading1) + lines({rule, "\f", " JOB  DATA  SHEET", item1("VALVE")}))
        << "the same number after its closed block starts none";
}

// A listing far longer than the blocks the report is read in: the lines it looks past reach into
// the next block, and the line that looked must still be copied as it was.
TEST_F(TopicContent, LinesThatLookAheadIntoTheNextBlockAreCopiedWhole)
{
    const std::string title = bulk_listing_title_line();
    std::string listing;
    for (int i = 0; i < 12000; ++i) {
        // Every other line has another origin field: each of them looks at the next one.
        const std::string text = "PART " + std::to_string(i);
        listing += lines({i % 2 == 0 ? item1(text) : bulk_listing_line("XYZ   9", text)});
    }
    listing += lines({item1("LAST PART")});
    const std::string report = lines({title}) + listing;
    ASSERT_GT(report.size(), 3u * 64 * 1024);
    EXPECT_EQ(content_of("Detailed bulks", report), heading("Detailed bulks", "Detailed_bulks") + lines({title}) +
                                                        item_start(heading1, "E001 PUMP", false) + listing +
                                                        closes(heading1));
}

TEST_F(TopicContent, ABulkNumberWhoseItemDoesNotOwnTheLineStartsABlockThatTheNextItemCloses)
{
    const std::string foreign = bulk_listing_line("PIP   1", "PIPE");  // item 1's code is "001"
    const std::string report = lines({foreign, foreign, item2("NOZZLE"), item2("GASKET")});
    // The block of item 1 gets its end before item 2's start; item 2's, still open when the
    // topic ends, before the topic's end.
    EXPECT_EQ(content_of("Detailed bulks", report),
              heading("Detailed bulks", "Detailed_bulks") + item_start(heading1, "E001 PUMP", false) +
                  lines({foreign, foreign}) + closes(heading1) + item_start(heading2, "E002 DRUM", false) +
                  lines({item2("NOZZLE"), item2("GASKET")}) + closes(heading2));
}

// ---- The design data sheets -------------------------------------------------------------------

std::string continued_page(std::string_view body)
{
    return lines({"\f", sheet_page_header, "", at_column(65, "(CONT)", " ITEM NO.")}) + std::string(body);
}

TEST_F(TopicContent, DesignDataSheetsAreOneBlockOverTheirContinuedPages)
{
    const std::string first = equipment_page("1", lines({" CAPACITY", summary_heading_line.data()}));
    const std::string continued = continued_page(lines({" NOZZLES"}));
    const std::string second = equipment_page("2", lines({" DRUM"}));
    const std::string again = equipment_page("2", lines({" DRUM, SECOND SHEET"}));
    const std::string component = component_page("3", lines({" SEAL"}));
    const std::string report = lines({" APPENDIX A"}) + first + continued + second + again + component;
    const std::string dd1 = "_DD_E001_PUMP", dd2 = "_DD_E002_DRUM", dd3 = "_DD_C003_SEAL";
    // A sheet's page: the five lines before its title line, and the rest.
    auto before_title = [](const std::string &page) {
        std::size_t at = 0;
        for (int line = 0; line < 5; ++line)
            at = page.find('\n', at) + 1;
        return page.substr(0, at);
    };
    auto from_title = [&](const std::string &page) { return page.substr(before_title(page).size()); };
    // The next page without "(CONT)" closes the block before its page break; the same number
    // again after a closed block starts none, and the block closed is not closed again.
    EXPECT_EQ(content_of("Design data sheets", report),
              heading("Design data sheets", "Design_data_sheets") + lines({" APPENDIX A"}) + before_title(first) +
                  item_start(dd1, "E001 PUMP") + from_title(first) + continued + closes(dd1) + before_title(second) +
                  item_start(dd2, "E002 DRUM") + from_title(second) + closes(dd2) + again + before_title(component) +
                  item_start(dd3, "C003 SEAL") + from_title(component) + closes(dd3));
    // The links table: a row per item with a block, the design data link named by the sheet kind.
    const std::string document = files.document();
    EXPECT_NE(document.find("<a href=\"#_DD_C003_SEAL\">Component Design Data</a>"), std::string::npos);
    EXPECT_NE(document.find("<a href=\"#_DD_E001_PUMP\">Equipment Design Data</a>"), std::string::npos);
}

TEST_F(TopicContent, UnderAReportGroupBulkAndDesignDataBlocksCarryTheGroupsName)
{
    const std::string report = lines({item1("PIPE")});
    EXPECT_EQ(group_content_of("Detailed bulks", report),
              heading("Detailed bulks", "Detailed_bulks_AREA_1") + item_start(heading1 + "_AREA_1", "E001 PUMP", false) +
                  report + closes(heading1 + "_AREA_1"));
}

// The number line two above a title where the reader's block ends, and cut by the block's end:
// it still names the sheet's block.
TEST_F(TopicContent, ANumberLineAtTheEndOfTheReadersBlockNamesTheSheetsBlock)
{
    const std::string page = equipment_page("1", lines({" CAPACITY"}));
    std::size_t number_line_end = 0;
    for (int line = 0; line < 4; ++line)
        number_line_end = page.find('\n', number_line_end) + 1;
    const std::size_t written_number_line_end = with_line_ends(page.substr(0, number_line_end), host_line_ends).size();
    for (const std::size_t cut : {0, 10}) {
        SCOPED_TRACE(cut);
        long_report report;
        report.fill_to(rptlink::line_reader::report_block_size + cut - written_number_line_end);
        const std::string filler = report.text;
        report.text += page;
        report.written += with_line_ends(page, host_line_ends).size();
        // A full block after it, read over the place where the number line stood.
        report.fill_to(3 * rptlink::line_reader::report_block_size);
        const std::size_t title = page.find(equipment_title);
        EXPECT_TRUE(content_of("Design data sheets", report.text) ==
                    heading("Design data sheets", "Design_data_sheets") + filler + page.substr(0, title) +
                        item_start("_DD_E001_PUMP", "E001 PUMP") + report.text.substr(filler.size() + title) +
                        closes("_DD_E001_PUMP"));
    }
}

// A page break whose look for "(CONT)" reads over the reader's block end, right after the number
// line of the next sheet: that line still names the sheet that follows the break.
TEST_F(TopicContent, APageBreakLookingOverTheReadersBlockEndKeepsTheLinesBeforeIt)
{
    constexpr std::size_t block = rptlink::line_reader::report_block_size;
    const std::string first = equipment_page("1", lines({" CAPACITY"}));
    const std::string next = number_line(47, "2");
    const std::string after_break = lines({equipment_title, std::string(300, 'x'), std::string(300, 'x')});
    long_report report;
    report.fill_to(block - 600 - with_line_ends(first + lines({next}), host_line_ends).size());
    const std::string filler = report.text;
    report.text += first + lines({next, "\f"}) + after_break;
    report.written = with_line_ends(report.text, host_line_ends).size();
    ASSERT_GT(report.written, block);
    report.fill_to(3 * block);
    const std::size_t title = first.find(equipment_title);
    const std::size_t second_title = filler.size() + first.size() + lines({next, "\f"}).size();
    EXPECT_TRUE(content_of("Design data sheets", report.text) ==
                heading("Design data sheets", "Design_data_sheets") + filler + first.substr(0, title) +
                    item_start("_DD_E001_PUMP", "E001 PUMP") + first.substr(title) + lines({next}) +
                    closes("_DD_E001_PUMP") + lines({"\f"}) + item_start("_DD_E002_DRUM", "E002 DRUM") +
                    report.text.substr(second_title) + closes("_DD_E002_DRUM"));
}

// ---- The equipment lists ----------------------------------------------------------------------

TEST_F(TopicContent, EquipmentListItemsAndAreaBulkItems)
{
    const std::vector<std::string> head = {"", rule, " :ORIGIN  : ITEM SYMBOL AND DESCRIPTION", " :        :",
                                           " :        :    C O S T S", rule};
    const std::vector<std::string> pump = {"  EQP-0001  E001 PUMP                    CENTRIFUGAL PUMP",
                                           "            MATERIAL          26,033", "            FIELD MANPOWER    27,309",
                                           "            TOTAL DIRECT COST 53,342", rule};
    const std::vector<std::string> seal = {"  CMP-0003  C003 SEAL", "            MATERIAL          44,718",
                                           "            FIELD MANPOWER    16,912", "            TOTAL DIRECT COST 61,630",
                                           rule};
    const std::vector<std::string> area = {
        "\f EXAMPLE PLANT", " QOR Project file: PLANT01", "", area_bulk_title, rule,
        area_bulk_item("SD", "005", "48,062"), "         SITE GRADING", area_bulk_item("SD", "006", "12,000"),
        "         CHAIN LINK FENCE", rule, "  PAGE TOTAL"};
    std::string report;
    for (const auto *part : {&head, &pump, &seal, &area})
        for (const std::string &line : *part)
            report += line + "\n";
    report += lines({rule});
    auto joined = [](const std::vector<std::string> &part, std::size_t from, std::size_t to) {
        std::string text;
        for (std::size_t i = from; i < to; ++i)
            text += part[i] + "\n";
        return text;
    };
    // After a rule, a dash line numbers the item; the next rule closes it. In an area bulk report
    // each item line starts a block, closed before the next item's start or by a line that does
    // not continue it; the page break before it ended the summary items' mode.
    EXPECT_EQ(group_content_of("Equipment List", report),
              heading("Equipment List", "Equipment_List_AREA_1") + joined(head, 0, 6) + item_start("_MX_E001_PUMP", "E001 PUMP") +
                  joined(pump, 0, 4) + closes("_MX_E001_PUMP") + lines({rule}) + item_start("_MX_C003_SEAL", "C003 SEAL") +
                  joined(seal, 0, 4) + closes("_MX_C003_SEAL") + lines({rule}) + joined(area, 0, 5) +
                  item_start("_DD_SD005_ROADS", "SD005 ROADS") + joined(area, 5, 7) + closes("_DD_SD005_ROADS") +
                  item_start("_DD_SD006_FENCE", "SD006 FENCE") + joined(area, 7, 9) + closes("_DD_SD006_FENCE") +
                  joined(area, 9, 11) + lines({rule}));
    const std::string document = files.document();
    EXPECT_NE(document.find("<a href=\"#_DD_SD005_ROADS\">Area Bulks Report</a>"), std::string::npos);
    EXPECT_NE(document.find("<a href=\"#_MX_E001_PUMP\">Summary Information</a>"), std::string::npos);
}

}  // namespace
