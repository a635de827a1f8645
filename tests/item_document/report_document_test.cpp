#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document_fixtures.h"
#include "frame/line_reader.h"
#include "item_document/item_document_state.h"
#include "rptlink/rptlink.h"
#include "support/fixtures.h"

namespace {

using namespace rptlink::testing;
using namespace rptlink::testing::document;

class ReportDocument : public ::testing::Test {
protected:
    void SetUp() override { *rptlink::item_html_templates = {}; }
    void TearDown() override { *rptlink::item_html_templates = {}; }

    int convert(const std::string &report, const std::string &template_text = page_template,
                line_ends ends = host_line_ends)
    {
        write_file(report_path, report, ends);
        write_file(template_path, template_text);
        return rux_to_html(report_path.c_str(), template_path.c_str(), document_path.c_str(), items.handle(),
                           names.handle(), 0);
    }

    std::string document() const { return read_file(document_path); }

    // The document of a report: marker, head, title, the links table, the body, the final piece.
    static std::string expected(const std::string &rows, const std::string &body)
    {
        return as_written("<! RUX FILE>\n" + template_head + "<title>report.txt</title>\n" +
                          "<table>_LINKS_TABLE_START_ _LINKS_BODY_START_\n" + rows + "</table>_LINKS_TABLE_END_\n" +
                          "\n" + body + "\n" + final_block + "\n");
    }

    scratch_directory scratch;
    const std::string report_path = scratch.file("report.txt");
    const std::string template_path = scratch.file("template.htm");
    const std::string document_path = scratch.file("report.htm");
    host_list items{{"E007          PUMP #1", 7}, {"C008          GEARBOX", 8}, {"SD005         ROADS", 5}};
    host_list names;
};

// Report lines joined with their line ends, with anchor lines where the scan puts them.
std::string body_of(std::initializer_list<std::string> rows)
{
    std::string text;
    for (const std::string &row : rows)
        text += row.starts_with("<a name=") ? row : row + "\n";
    return text;
}

TEST_F(ReportDocument, AnchorsGoInFrontOfSheetsSummariesAreaItemsAndBulkRuns)
{
    const std::vector<std::string> report{
        "\f", page_header, "", number_line(47, 7), "", equipment_title,  // item 7 from two lines above
        "  <b>DATA</b> & more",                                          // reaches the HTML as it is
        summary_heading, "  EQUIPMENT  :  12,345 :",
        "\f", "", number_line(42, 8), "", component_title, "  NO SUMMARY",  // item 8
        "\f", area_bulk_title,
        area_bulk_line("SD", "005", 117),  // 118 characters with its line end: anchored
        area_bulk_line("BLD", "009", 116),  // 117: not
        "\f", bulk_listing_title_line(),
        bulk_listing_line("007   1", "PIPE"), bulk_listing_line("007   1", "VALVE"),  // one run
        bulk_listing_line("SD  005", "GRAVEL"),
        "\f", listing_header,  // the listing goes on after a page with its header
        bulk_listing_line("007   1", "PAINT"),
        "\f", "  NO HEADER",  // the listing has ended here
        bulk_listing_line("007   1", "NOT A BULK RUN"),
    };
    std::string report_text;
    for (const std::string &line : report)
        report_text += line + "\n";
    ASSERT_EQ(convert(report_text), 1);
    const std::string pump = "E007__________PUMP_$1";
    const std::string body = body_of({
        "\f", page_header, "", number_line(47, 7), "", anchor("_DD_" + pump), equipment_title,
        "  <b>DATA</b> & more", anchor("_MX_" + pump), summary_heading, "  EQUIPMENT  :  12,345 :",
        "\f", "", number_line(42, 8), "", anchor("_DD_C008__________GEARBOX"), component_title, "  NO SUMMARY",
        "\f", area_bulk_title, anchor("_DD_SD005_________ROADS"), area_bulk_line("SD", "005", 117),
        area_bulk_line("BLD", "009", 116),
        "\f", bulk_listing_title_line(), anchor("_BK_" + pump), bulk_listing_line("007   1", "PIPE"),
        bulk_listing_line("007   1", "VALVE"), anchor("_BK_SD005_________ROADS"), bulk_listing_line("SD  005", "GRAVEL"),
        "\f", listing_header, anchor("_BK_" + pump), bulk_listing_line("007   1", "PAINT"),
        "\f", "  NO HEADER", bulk_listing_line("007   1", "NOT A BULK RUN"),
    });
    // Rows in caption order; an item without a summary loses that link tag only (others have one).
    const std::string rows =
        "<TR><td>GEARBOX 0</td><td><a href=\"#_DD_C008__________GEARBOX\">Component Design Data</a></td>"
        "<td><!a href=\"#\"></a></td><td><!a href=\"#\"></a></td></TR>\n\n"
        "<TR><td>PUMP #1 1</td><td><a href=\"#_DD_" + pump + "\">Equipment Design Data</a></td>"
        "<td><a href=\"#_MX_" + pump + "\">Summary Information</a></td><td><a href=\"#_BK_" + pump +
        "\">Detailed Bulks</a></td></TR>\n\n"
        "<TR><td>ROADS 2</td><td><a href=\"#_DD_SD005_________ROADS\">Area Bulks Report</a></td>"
        "<td><!a href=\"#\"></a></td><td><a href=\"#_BK_SD005_________ROADS\">Detailed Bulks</a></td></TR>\n\n";
    EXPECT_EQ(document(), expected(rows, body));
    EXPECT_EQ(own_files_in(scratch.path()), std::vector<std::string>{});
}

TEST_F(ReportDocument, ATitleInTheFirstLinesReadsItsNumberFromAnEmptySlot)
{
    ASSERT_EQ(convert(lines({"", component_title, "  TEXT"})), 1);
    EXPECT_EQ(document(), expected("", body_of({"", anchor("_DD_"), component_title, "  TEXT"})));
}

TEST_F(ReportDocument, AReportWithoutItemsGivesTheBareTableAndTheTextUnchanged)
{
    const std::string report = lines({"\f", "  COVER PAGE <i>", "", "  END"});
    ASSERT_EQ(convert(report, page_template, line_ends::crlf), 1);  // read alike with either line end
    EXPECT_EQ(document(), expected("", report));
}

// The body's text reaches the document as it reads back line by line: a carriage return that
// stands before the line end of a body line ("\r\r\n" in the report) goes, one inside a line stays.
TEST_F(ReportDocument, CarriageReturnsReachTheDocumentAsTheBodyReadsBack)
{
    ASSERT_EQ(convert("\f\n  A\r\r\n  B\rC\n  END\n", page_template, line_ends::lf), 1);
#if defined(_WIN32)
    const std::string read_back = "  A\r\n";  // the body file holds "\r\r\n" there
#else
    const std::string read_back = "  A\n";
#endif
    EXPECT_EQ(document(), expected("", "\f\n" + read_back + "  B\rC\n  END\n"));
}

// The lines that stand in the reader's block reach the body in runs between anchors: the text
// on both sides of an anchor arrives as read, with a title and the number line above it on two
// sides of a block's end, lines that hold a carriage return or a NUL byte, a line longer than a
// piece, a form feed and a last line without its line end.
TEST_F(ReportDocument, TheTextAroundAnchorsReachesTheBodyAsRead)
{
    const std::string before_title = "\f\n" + page_header + "\n\n" + number_line(47, 7) + "\n\n";
    const std::size_t title_at = rptlink::line_reader::report_block_size - 10;  // the title crosses the block's end
    std::string filler;
    while (filler.size() + 40 < title_at - before_title.size())
        filler += "  FILLER\n";
    filler += std::string(title_at - before_title.size() - filler.size() - 1, ' ') + "\n";
    const std::string long_line(600, 'L');
    const std::string report = filler + before_title + equipment_title + "\n" + "  B\rC\n" + "  CRLF\r\n" +
                               std::string("  NUL\0HIDDEN\n", 13) + std::string("\0GONE\n", 6) + long_line + "\n" +
                               summary_heading + "\n" + "  EQUIPMENT  :  12,345 :\n" + "\f\n" + "  END";
    ASSERT_EQ(filler.size() + before_title.size(), title_at);
    ASSERT_EQ(convert(report, page_template, line_ends::lf), 1);

    const std::string pump = "E007__________PUMP_$1";
    const std::string body = filler + before_title + anchor("_DD_" + pump) + equipment_title + "\n" + "  B\rC\n" +
                             "  CRLF\n" + "  NUL" + long_line + "\n" + anchor("_MX_" + pump) + summary_heading + "\n" +
                             "  EQUIPMENT  :  12,345 :\n" + "\f\n" + "  END";
    const std::string text = document();
    const std::string tail = as_written("</table>_LINKS_TABLE_END_\n\n" + body + "\n" + final_block + "\n");
    ASSERT_GE(text.size(), tail.size());
    EXPECT_TRUE(text.ends_with(tail)) << "the body differs from the report as read";
}

TEST_F(ReportDocument, FailuresReturnZeroAndLeaveTheInputsAlone)
{
    write_file(report_path, lines({"\f", "  TEXT"}));
    write_file(template_path, page_template);
    const std::string missing = scratch.file("missing.txt");
    const std::string no_directory = scratch.file("no-such-directory/report.htm");
    struct failure {
        const char *what;
        std::string report, page_template, document;
    };
    const std::vector<failure> failures{
        {"missing report", missing, template_path, document_path},
        {"missing template", report_path, missing, document_path},
        {"document cannot be created", report_path, template_path, no_directory},
        {"document would replace the report", report_path, template_path, report_path},
        {"document would replace the template", report_path, template_path, template_path},
    };
    for (const failure &f : failures)
        EXPECT_EQ(rux_to_html(f.report.c_str(), f.page_template.c_str(), f.document.c_str(), items.handle(),
                              names.handle(), 0),
                  0)
            << f.what;
    EXPECT_EQ(read_file(report_path), with_line_ends(lines({"\f", "  TEXT"}), host_line_ends));
    EXPECT_EQ(read_file(template_path), with_line_ends(page_template, host_line_ends));
    EXPECT_EQ(rux_to_html(nullptr, template_path.c_str(), document_path.c_str(), 0, 0, 0), 0);

    // A template without a title line: no document, and nothing else beside the inputs.
    ASSERT_EQ(convert(lines({"\f", "  TEXT"}), lines({"<html>", "no title"})), 0);
    EXPECT_FALSE(file_exists(document_path));
    EXPECT_EQ(directory_entries(scratch.path()).size(), 2u);
}

}  // namespace
