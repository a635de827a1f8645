/*
 * Checks how the bulk listing of a report is split into runs of lines, each run belonging to one
 * item. Some tests call Get_Item_Bulks repeatedly, handing the position from call to call until a
 * text of just "1" marks the end. Others drive write_item_bulk_file the same way with a bulk_walk
 * and read the part files it leaves. The last group passes single texts to
 * bulks_adjust_initial_header. Reports are put together from a few line builders and written to a
 * scratch directory.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "frame/item_names.h"
#include "frame/line_reader.h"
#include "frame/part_files.h"
#include "item_extraction/bulk_listing.h"
#include "rptlink/rptlink.h"
#include "support/fixtures.h"

namespace {

using rptlink::testing::at_column;
using rptlink::testing::bulk_column_header;
using rptlink::testing::bulk_listing_line;
using rptlink::testing::bulk_listing_title_line;
using rptlink::testing::file_exists;
using rptlink::testing::host_line_ends;
using rptlink::testing::host_list;
using rptlink::testing::line_ends;
using rptlink::testing::line_offset;
using rptlink::testing::message_capture;
using rptlink::testing::page_text;
using rptlink::testing::read_file;
using rptlink::testing::scratch_directory;
using rptlink::testing::with_line_ends;
using rptlink::testing::write_file;

// a, b and s build bulk lines for the three items of the fixture's list: PIP 101 gives item 101,
// PIP 102 item 102 and STL 201 item 201. The argument changes the description only, so that lines
// of one item can be told apart.
std::string a(int i)
{
    return bulk_listing_line("PIP 101", "PIPE DN" + std::to_string(i) + "        12.5 M     1,000");
}
std::string b(int i) { return bulk_listing_line("PIP 102", "FLANGE " + std::to_string(i) + "         4 EA       200"); }
std::string s(int i) { return bulk_listing_line("STL 201", "BEAM HEB" + std::to_string(i) + "       2 T        900"); }
// Longer than 18 characters, so the walk takes it for a line of another code and not for a short
// line; the page break cases depend on that difference.
const std::string footer = "  ESTIMATE PLANT A                        CONTINUED";
// A page header line and the six lines after it, as the report has them (trailing blanks).
const std::string page_header = "  QOR Project file: PLANT.QOR                  PAGE  12   ";
const std::vector<std::string> header_lines = {"  DETAILED BULK LISTING   ", "", " =========", " : CODE:CT: ORIGIN :",
                                               "   ", " ================================   "};
// Joins the six lines unchanged. taken would turn the empty second line into a blank, but the
// lines after a page header are expected to stay empty where they are empty.
std::string header_lines_as_read()
{
    std::string text;
    for (const std::string &line : header_lines)
        text += line + "\n";
    return text;
}

// The listing begins after its title line and the column header the report prints.
const std::vector<std::string> listing_start = {bulk_listing_title_line(), " ======= :  CODE:CT: ORIGIN  :"};

std::string report_of(const std::vector<std::string> &rows, bool with_title = true)
{
    std::string text;
    if (with_title)
        for (const std::string &line : listing_start)
            text += line + "\n";
    for (const std::string &line : rows)
        text += line + "\n";
    return text;
}

// The text expected for rows the walk took: an empty row comes back as one blank and a line end,
// while other rows stay as they are.
std::string taken(std::initializer_list<std::string> rows)
{
    std::string text;
    for (const std::string &line : rows)
        text += (line.empty() ? " " : line) + "\n";
    return text;
}

struct bulk_run {
    unsigned number;
    std::string text;  // without the status character

    bool operator==(const bulk_run &) const = default;
};

void PrintTo(const bulk_run &run, std::ostream *out)
{
    *out << run.number << ": ";
    ::testing::internal::UniversalPrint(run.text, out);
}

// Holds what a walk over one report needs. path is initialised from dir and so has to be declared
// after it.
class BulkListing : public ::testing::Test {
protected:
    host_list items{{"BP-101 PIPING", 101}, {"BP-102 PIPING", 102}, {"BST-201 STEEL", 201}};
    scratch_directory dir;
    std::string path = dir.file("items.rpt");

    // Walks the listing with Get_Item_Bulks until the end mark; the positions after each call.
    std::vector<bulk_run> walk(std::vector<int> *positions = nullptr)
    {
        std::vector<bulk_run> runs;
        // Position 0 makes the first call look for the listing's title; from then on each call
        // goes on where the one before left off.
        int position = 0;
        // Bounds a walk that never reaches its end mark. The cases here need four calls at most:
        // three runs and the end mark.
        for (int call = 0; call < 20; ++call) {
            // Matches no item, so a call that left the number unset would be noticed in the
            // comparison.
            unsigned number = 4711;
            page_text text(Get_Item_Bulks(path.c_str(), &position, &number, 0, items));
            if (!text) {
                ADD_FAILURE() << "null result at call " << call;
                return runs;
            }
            if (positions)
                positions->push_back(position);
            // The end mark is the status character with no text after it, and it comes with item
            // number 0. Its position has been stored already, so positions then holds one entry
            // more than runs.
            if (std::string(text.get()) == "1") {
                EXPECT_EQ(number, 0u);
                return runs;
            }
            EXPECT_EQ(text.get()[0], '1');
            runs.push_back({number, text.get() + 1});
        }
        ADD_FAILURE() << "the walk does not end";
        return runs;
    }
};

struct walk_case {
    const char *name;
    std::vector<std::string> rows;  // after the listing's title
    std::vector<bulk_run> runs;
    std::size_t first_next_row;  // where the second call starts, as a row of rows
};

void PrintTo(const walk_case &c, std::ostream *out) { *out << c.name; }

class BulkListingWalk : public BulkListing, public ::testing::WithParamInterface<std::tuple<walk_case, line_ends>> {};

TEST_P(BulkListingWalk, GivesEachRunOfAnItemsLinesOnce)
{
    const auto &[c, ends] = GetParam();
    const std::string report = report_of(c.rows);
    write_file(path, report, ends);
    std::vector<int> positions;
    EXPECT_EQ(walk(&positions), c.runs);
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.front(), line_offset(report, listing_start.size() + c.first_next_row, ends));
    // The end mark leaves the position where its call started, after the last run: the lines
    // that the item search passed over on its way to the end of the listing stay after it.
    if (positions.size() >= 2) {
        EXPECT_EQ(positions.back(), positions[positions.size() - 2]);
    }
}

// A line of another code makes the walk look at the five lines after it. With b(1) to b(5)
// between, a(2) is the fifth and everything joins one run. With b(6) added, a(2) is the sixth, so
// the run stops after a(1), the position goes back to b(1) and item 101 gets a second run later. A
// short line uses up one of the five but does not start the look-ahead: were the 18-character
// SUBTOTAL line to start it, a(2) would come sixth and be left out.
const std::vector<walk_case> look_ahead_cases = {
    {"OneOtherLineBetweenIsTaken", {a(1), b(1), a(2)}, {{101, taken({a(1), b(1), a(2)})}}, 3},
    // The first line of another code and the five after it: the item's code in the fifth of
    // those keeps the item going.
    {"ItemLineAfterFiveOthersIsTaken",
     {a(1), b(1), b(2), b(3), b(4), b(5), a(2)},
     {{101, taken({a(1), b(1), b(2), b(3), b(4), b(5), a(2)})}},
     7},
    {"SixOtherLinesEndTheItemBeforeTheFirst",
     {a(1), b(1), b(2), b(3), b(4), b(5), b(6), a(2)},
     {{101, taken({a(1)})}, {102, taken({b(1), b(2), b(3), b(4), b(5), b(6)})}, {101, taken({a(2)})}},
     1},
    {"ReportEndingInTheLookAheadEndsTheItem",
     {a(1), b(1), b(2)},
     {{101, taken({a(1)})}, {102, taken({b(1), b(2)})}},
     1},
    // Lines of at most 18 characters belong to the item; in the look-ahead they decide nothing.
    {"ShortLinesAreTaken", {a(1), "", "  SUBTOTAL", a(2)}, {{101, taken({a(1), "", "  SUBTOTAL", a(2)})}}, 4},
    {"LineOf18CharactersIsShort",
     {a(1), "  SUBTOTAL  12.5 M", b(1), b(2), b(3), b(4), b(5), a(2)},
     {{101, taken({a(1), "  SUBTOTAL  12.5 M", b(1), b(2), b(3), b(4), b(5), a(2)})}},
     8},
    {"ShortLinesInTheLookAheadDecideNothing",
     {a(1), b(1), "", "", "", "", "", a(2)},
     {{101, taken({a(1)})}, {102, taken({b(1), "", "", "", "", ""})}, {101, taken({a(2)})}},
     1},
    {"OtherLineWithoutDigitAtColumn18", {a(1), bulk_listing_line("PIP 10X", "NOTE"), a(2)},
     {{101, taken({a(1), bulk_listing_line("PIP 10X", "NOTE"), a(2)})}}, 3},
    // Only a bulk line whose code fits its item's name starts an item.
    {"FirstLinesThatStartNoItem",
     {bulk_listing_line("PIP 10X", "NOT A BULK LINE"), bulk_listing_line("PIP 201", "NOT STEEL"), s(1), s(2)},
     {{201, taken({s(1), s(2)})}},
     4},
    {"ItemMissingFromTheListTakesAnyCode", {bulk_listing_line("ZZZ 777", "ANY")},
     {{777, taken({bulk_listing_line("ZZZ 777", "ANY")})}}, 1},
};

INSTANTIATE_TEST_SUITE_P(LookAhead, BulkListingWalk,
                         ::testing::Combine(::testing::ValuesIn(look_ahead_cases), ::testing::Values(line_ends::lf)));

// In the cases with a footer, the form feed is met while looking ahead from it. If a page header
// is the next line, the item goes on across the page; otherwise the run ends after the form-feed
// line, which it keeps.
const std::vector<walk_case> page_break_cases = {
    // The page header line keeps its trailing blanks and gets one more line end; the six lines
    // after it are taken as they stand.
    {"FooterFormFeedAndPageHeader",
     [] {
         // Eleven rows: item line, footer, form feed, page header, six header lines and the last
         // item line. All are taken, so the second call starts at row 11, the end of the report.
         std::vector<std::string> rows{a(1), footer, "\f", page_header};
         rows.insert(rows.end(), header_lines.begin(), header_lines.end());
         rows.push_back(a(2));
         return rows;
     }(),
     {{101, taken({a(1), footer, "\f"}) + page_header + "\n\n" + header_lines_as_read() + taken({a(2)})}},
     11},
    {"FormFeedWithoutPageHeaderEndsTheItem",
     {a(1), footer, "\f", "  OTHER PAGE", a(2)},
     {{101, taken({a(1), footer, "\f"})}, {101, taken({a(2)})}},
     3},
    {"ReportEndingAtTheFormFeed", {a(1), footer, "\f"}, {{101, taken({a(1), footer, "\f"})}}, 3},
    {"ReportEndingInTheHeaderLines",
     {a(1), footer, "\f", page_header, header_lines[0]},
     {{101, taken({a(1), footer, "\f"}) + page_header + "\n\n" + header_lines[0] + "\n"}},
     5},
    // Without a line of another code before the form feed, the form-feed line is a short line
    // of the item and the page header a line of another code: the item goes on in a second run.
    {"FormFeedRightAfterTheItem",
     [] {
         // The same page without the footer. The first run stops after the form feed, at row 2,
         // and the second call passes over the page header and its six lines, which end up in
         // neither run.
         std::vector<std::string> rows{a(1), "\f", page_header};
         rows.insert(rows.end(), header_lines.begin(), header_lines.end());
         rows.push_back(a(2));
         return rows;
     }(),
     {{101, taken({a(1), "\f"})}, {101, taken({a(2)})}},
     2},
};

// Both kinds of line end must give the same runs, since carriage returns do not get into the text;
// the positions differ by one byte for each line passed.
INSTANTIATE_TEST_SUITE_P(PageBreaks, BulkListingWalk,
                         ::testing::Combine(::testing::ValuesIn(page_break_cases),
                                            ::testing::Values(line_ends::lf, line_ends::crlf)));

// None of these six lines is short. After an item line the first opens the look-ahead and the
// other five fill it, so no item line comes within reach and the run ends before the totals.
const std::vector<std::string> listing_totals = {
    " ===============================================================================================",
    "  TOTAL MATERIAL COST . . . . . . . . . . . . . .   USD        1,620,457",
    "  TOTAL FIELD MANHOURS  . . . . . . . . . . . . .   MH            17,085",
    "  TOTAL MANPOWER COST . . . . . . . . . . . . . .   USD        1,230,055",
    "  TOTAL DIRECT COST . . . . . . . . . . . . . . .   USD        2,850,512",
    "  NUMBER OF BULK LINES  . . . . . . . . . . . . .                    107",
};

// Where b(1) follows the supposed end, it is the probe: a second run, for item 102, means that the
// walk went on. The empty line between the page header and JOB  DATA  SHEET does not matter, but
// text in its place, such as UNIT 100, keeps the sheet's title from ending the listing. The title
// also needs its double blanks.
const std::vector<walk_case> end_cases = {
    // The listing's totals end the last run; the page after them is the job data sheet.
    {"JobDataSheetAfterTheListingsTotals",
     [] {
         std::vector<std::string> rows{a(1)};
         rows.insert(rows.end(), listing_totals.begin(), listing_totals.end());
         rows.insert(rows.end(), {"\f", page_header, "", "   JOB  DATA  SHEET", "  PROJECT . . . :  PLANT"});
         return rows;
     }(),
     {{101, taken({a(1)})}},
     1},
    {"JobDataSheetAfterAPageHeader", {a(1), "\f", page_header, "", "   JOB  DATA  SHEET", b(1)},
     {{101, taken({a(1), "\f"})}}, 2},
    {"JobDataSheetWithSingleBlanksIsNoEnd", {a(1), "\f", page_header, "", "   JOB DATA SHEET", b(1)},
     {{101, taken({a(1), "\f"})}, {102, taken({b(1)})}}, 2},
    {"JobDataSheetNotTheFirstLineAfterTheHeader",
     {a(1), "\f", page_header, "  UNIT 100", "   JOB  DATA  SHEET", b(1)},
     {{101, taken({a(1), "\f"})}, {102, taken({b(1)})}},
     2},
    {"PageHeaderLastInTheReport", {a(1), "\f", page_header}, {{101, taken({a(1), "\f"})}}, 2},
    {"AppendixC", {a(1), "  APPENDIX C  CABLE SCHEDULE", b(1)}, {{101, taken({a(1)})}}, 1},
    {"EndOfReport", {a(1), a(2)}, {{101, taken({a(1), a(2)})}}, 2},
};

INSTANTIATE_TEST_SUITE_P(EndOfListing, BulkListingWalk,
                         ::testing::Combine(::testing::ValuesIn(end_cases), ::testing::Values(line_ends::lf)));

TEST_F(BulkListing, WithoutTheListingTitleNothingIsFound)
{
    // No title at all, the title text at column 40, and at column 41 but without its last letter.
    // None opens the listing, and the bulk lines below do not open it either, so the first call
    // gives the end mark.
    for (const std::string &title : {std::string(), at_column(40, "DETAILED BULK MATERIAL AND FIELD MANPOWER LISTING"),
                                     at_column(41, "DETAILED BULK MATERIAL AND FIELD MANPOWER LISTIN")}) {
        SCOPED_TRACE(title);
        write_file(path, title + "\n" + report_of({a(1), a(2)}, false));
        EXPECT_EQ(walk(), std::vector<bulk_run>{});
    }
}

TEST_F(BulkListing, LastLineOfTheReportEndsTheWalk)
{
    for (const char *last_line_end : {"\n", ""}) {
        SCOPED_TRACE(*last_line_end ? "with line end" : "without line end");
        write_file(path, report_of({a(1)}) + a(2) + last_line_end);
        EXPECT_EQ(walk(), (std::vector<bulk_run>{{101, taken({a(1), a(2)})}}));

        // The first line of an item last in the report, too.
        write_file(path, report_of({b(1)}) + a(1) + last_line_end);
        // The look-ahead from a(1) runs into the end of the report at once. That ends item 102,
        // and a(1) still has to come out as a run of its own.
        EXPECT_EQ(walk(), (std::vector<bulk_run>{{102, taken({b(1)})}, {101, taken({a(1)})}}));
    }
}

TEST_F(BulkListing, LocateModeGivesTheTitlePosition)
{
    // Two lines stand before the listing, so that the title's position is not 0: with two-byte
    // line ends they take 15 and 9 bytes, and the title starts at 24.
    const std::string report = "  JOB SUMMARY\n  TOTAL\n" + report_of({a(1)});
    write_file(path, report, line_ends::crlf);
    int position = 0;
    unsigned number = 4711;
    page_text located(Get_Item_Bulks(path.c_str(), &position, &number, 1, items));
    ASSERT_TRUE(located);
    // The text and number are the same as for the end mark; what locate mode gives the caller is
    // the position, moved to the title and not past it.
    EXPECT_STREQ(located.get(), "1");
    EXPECT_EQ(number, 0u);
    EXPECT_EQ(position, line_offset(report, 2, line_ends::crlf));

    // From the title on, the walk goes on as usual; locate mode applies only at the start.
    page_text first(Get_Item_Bulks(path.c_str(), &position, &number, 1, items));
    ASSERT_TRUE(first);
    EXPECT_EQ(std::string(first.get()), "1" + taken({a(1)}));
    EXPECT_EQ(number, 101u);
}

TEST_F(BulkListing, FailuresShowTheirMessage)
{
    message_capture messages;
    int position = 0;
    unsigned number = 4711;
    const std::string missing = dir.file("missing.rpt");
    EXPECT_EQ(Get_Item_Bulks(missing.c_str(), &position, &number, 0, items), nullptr);
    EXPECT_EQ(number, 0u);

    write_file(path, report_of({a(1)}));
    // The file exists now, so the call gets past opening it and fails on the negative position.
    position = -1;
    number = 4711;
    EXPECT_EQ(Get_Item_Bulks(path.c_str(), &position, &number, 0, items), nullptr);
    EXPECT_EQ(number, 0u);

    EXPECT_EQ(messages.messages(), (std::vector<std::string>{"Cannot open file '" + missing + "'. RG-119",
                                                             "Cannot seek to specified location in file"}));
}

TEST_F(BulkListing, TextGrowsAndCarriesTheStatusCharacter)
{
    // Each bulk line with its line end is 100 characters; the text holds them after the status.
    const struct {
        std::size_t lines;
        std::size_t extra;  // characters of one more short line with its line end
        char status;        // 0: not checked
    } cases[] = {{60, 99, '1'}, {60, 100, '2'}, {81, 99, '2'}, {81, 100, '3'}, {800, 2, 0}};
    for (const auto &c : cases) {
        std::vector<std::string> rows;
        for (std::size_t i = 0; i < c.lines; ++i)
            rows.push_back(at_column(98, "X", a(static_cast<int>(i) % 10)));
        // A short line, or one more line of the item.
        const std::string extra = c.extra - 1 <= 18 ? std::string(c.extra - 1, 'y') : at_column(c.extra - 2, "Y", a(0));
        rows.push_back(extra);
        // Status character, full lines and the extra line. 1 + 60 * 100 + 99 is 6100 and still has
        // status 1, one character more has 2; 81 full lines give 2 at 8200 characters and 3 at
        // 8201. The 800 lines give 80003, where the status is not compared.
        const std::size_t length = 1 + c.lines * 100 + c.extra;
        SCOPED_TRACE(length);
        write_file(path, report_of(rows));
        int position = 0;
        unsigned number = 0;
        page_text text(Get_Item_Bulks(path.c_str(), &position, &number, 0, items));
        ASSERT_TRUE(text);
        ASSERT_EQ(std::strlen(text.get()), length);
        if (c.status) {
            EXPECT_EQ(text.get()[0], c.status);
        }
        EXPECT_EQ(std::string(text.get() + length - c.extra), extra + "\n");
    }
}

// The part files of one splitter call.
class BulkPartFiles : public BulkListing {
protected:
    using outcome = rptlink::bulk_outcome;

    std::string out = dir.with_separator();
    rptlink::part_files parts{out};
    rptlink::item_name_index names{items};

    // One call; what happened and the item number.
    std::pair<outcome, unsigned> write_next(rptlink::line_reader &report, rptlink::bulk_walk &walk,
                                            rptlink::part_files &call_parts)
    {
        // Overwritten so that the number returned is known to come from this call. The position in
        // walk is left alone, as it carries the walk on.
        walk.item_number = 4711;
        const outcome result = rptlink::write_item_bulk_file(call_parts, report, path.c_str(), walk, names);
        return {result, walk.item_number};
    }
    std::pair<outcome, unsigned> write_next(rptlink::line_reader &report, rptlink::bulk_walk &walk)
    {
        return write_next(report, walk, parts);
    }

    // The call's bulk part file of an item.
    std::string part_file(unsigned number) const { return parts.path(rptlink::piece_kind::bulk, static_cast<int>(number)); }
    // A part file as this platform's text files hold it.
    static std::string as_written(const std::string &text) { return with_line_ends(text, host_line_ends); }
};

TEST_F(BulkPartFiles, HoldTheColumnHeaderAnEmptyLineAndTheItemsLines)
{
    write_file(path, report_of({a(1), a(2), b(1)}));
    rptlink::line_reader report = rptlink::line_reader::open(path);
    rptlink::bulk_walk walk;
    EXPECT_EQ(write_next(report, walk), std::make_pair(outcome::item, 101u));
    EXPECT_EQ(write_next(report, walk), std::make_pair(outcome::item, 102u));
    EXPECT_EQ(write_next(report, walk).first, outcome::listing_over);
    // bulk_column_header brings its own last line end, so the added one makes the empty line.
    EXPECT_EQ(read_file(part_file(101)), as_written(std::string(bulk_column_header) + "\n" + taken({a(1), a(2)})));
    EXPECT_EQ(read_file(part_file(102)), as_written(std::string(bulk_column_header) + "\n" + taken({b(1)})));
    // What has been written is kept by kind as well as number: the bulk file of item 101 does not
    // count as its page file.
    EXPECT_TRUE(parts.written(rptlink::piece_kind::bulk, 101));
    EXPECT_FALSE(parts.written(rptlink::piece_kind::page, 101));
}

TEST_F(BulkPartFiles, SecondRunOfAnItemIsAppendedWithoutASecondHeader)
{
    // Six lines of item 102 put a(2) beyond the look-ahead, so item 101 comes back in the third
    // call.
    write_file(path, report_of({a(1), b(1), b(2), b(3), b(4), b(5), b(6), a(2)}));
    // A file under the part file's plain name is no file of the call's own: it stays as it is.
    write_file(out + "B000101.tmp", "EARLIER\n");
    rptlink::line_reader report = rptlink::line_reader::open(path);
    rptlink::bulk_walk walk;
    EXPECT_EQ(write_next(report, walk), std::make_pair(outcome::item, 101u));
    EXPECT_EQ(write_next(report, walk), std::make_pair(outcome::item, 102u));
    EXPECT_EQ(write_next(report, walk), std::make_pair(outcome::item, 101u));
    EXPECT_EQ(write_next(report, walk).first, outcome::listing_over);
    EXPECT_EQ(read_file(part_file(101)), as_written(std::string(bulk_column_header) + "\n" + taken({a(1), a(2)})));
    EXPECT_EQ(read_file(out + "B000101.tmp"), as_written("EARLIER\n"));
}

TEST_F(BulkPartFiles, ReportEndingAfterTheLastLineWritesNoMoreFiles)
{
    for (const char *last_line_end : {"\n", ""}) {
        SCOPED_TRACE(*last_line_end ? "with line end" : "without line end");
        write_file(path, report_of({a(1)}) + a(2) + last_line_end);
        // New for each pass, so that the second pass does not meet item 101 as already written.
        rptlink::part_files call_parts(out);
        rptlink::line_reader report = rptlink::line_reader::open(path);
        rptlink::bulk_walk walk;
        EXPECT_EQ(write_next(report, walk, call_parts).first, outcome::item);
        const std::string written = call_parts.path(rptlink::piece_kind::bulk, 101);
        ASSERT_TRUE(file_exists(written));
        // With the first part file gone, anything the second call wrote would show up in the
        // directory listing below.
        std::remove(written.c_str());
        EXPECT_EQ(write_next(report, walk, call_parts), std::make_pair(outcome::listing_over, 0u));
        EXPECT_EQ(rptlink::testing::directory_entries(dir.path()), std::vector<std::string>{"items.rpt"})
            << "no second part file";
    }
}

TEST_F(BulkPartFiles, FailuresAreTold)
{
    write_file(path, report_of({a(1)}));
    message_capture messages;

    // The message names the path passed to write_item_bulk_file, the short missing.rpt, and not
    // the one the reader tried to open.
    rptlink::line_reader unopened = rptlink::line_reader::open(dir.file("missing.rpt"));
    rptlink::bulk_walk walk;
    walk.item_number = 4711;
    EXPECT_EQ(rptlink::write_item_bulk_file(parts, unopened, "missing.rpt", walk, names), outcome::failed);
    EXPECT_EQ(walk.item_number, 0u);

    rptlink::line_reader report = rptlink::line_reader::open(path);
    walk.position = -1;
    EXPECT_EQ(write_next(report, walk).first, outcome::failed);

    // The part file cannot be created.
    rptlink::part_files nowhere(dir.file("no-such-directory") + out.back());
    walk.position = 0;
    EXPECT_EQ(write_next(report, walk, nowhere).first, outcome::failed);

    // Three calls fail but two messages are expected: a part file that cannot be created is told
    // by the outcome alone.
    EXPECT_EQ(messages.messages(), (std::vector<std::string>{"Cannot open file 'missing.rpt'. RG-119",
                                                             "Cannot seek to specified location in file"}));
}

// Putting the listing's column header in front of a bulk text.
struct header_case {
    const char *name;
    std::string text;
    std::string adjusted;
};

void PrintTo(const header_case &c, std::ostream *out) { *out << c.name; }

class AdjustInitialHeader : public ::testing::TestWithParam<header_case> {};

TEST_P(AdjustInitialHeader, PutsTheColumnHeaderInFrontOnce)
{
    const header_case &c = GetParam();
    // On the heap because the function takes the address of the pointer and can put another buffer
    // there; ruxext_free_item_page releases whatever text points to at the end.
    char *text = static_cast<char *>(std::malloc(c.text.size() + 1));
    ASSERT_NE(text, nullptr);
    std::memcpy(text, c.text.c_str(), c.text.size() + 1);
    char *result = bulks_adjust_initial_header(&text);
    EXPECT_EQ(result, text);
    EXPECT_EQ(std::string(text), c.adjusted);
    ruxext_free_item_page(text);
}

const std::string header(bulk_column_header);
const std::string title_line = bulk_listing_title_line() + "\n";

// The header counts as present when it stands complete before the first form feed, or anywhere if
// there is none; otherwise one is put after the status character. Texts with the listing title go
// another way: they lose everything through the end of the first line that holds a form feed, and
// they get no header. Without a form feed, or with one that no line end follows, they stay as they
// are.
INSTANTIATE_TEST_SUITE_P(
    Texts, AdjustInitialHeader,
    ::testing::Values(
        header_case{"HeaderPutInFront", "1" + taken({a(1), a(2)}), "1" + header + taken({a(1), a(2)})},
        header_case{"StatusCharacterKept", "2" + taken({a(1)}), "2" + header + taken({a(1)})},
        header_case{"StatusCharacterOnly", "1", "1" + header},
        header_case{"HeaderBeforeTheFirstFormFeed", "1" + header + taken({a(1), "\f", a(2)}),
                    "1" + header + taken({a(1), "\f", a(2)})},
        header_case{"HeaderWithoutFormFeed", "1" + taken({a(1)}) + header, "1" + taken({a(1)}) + header},
        header_case{"HeaderOnlyAfterTheFirstFormFeed", "1" + taken({a(1), "\f"}) + header,
                    "1" + header + taken({a(1), "\f"}) + header},
        header_case{"HeaderIncomplete", "1" + header.substr(0, 516) + taken({a(1)}),
                    "1" + header + header.substr(0, 516) + taken({a(1)})},
        // A text that still holds the listing title loses everything up to its first form-feed line.
        header_case{"ListingTitle", "1" + title_line + taken({" =====", "\f", a(1)}), "1" + taken({a(1)})},
        header_case{"ListingTitleFormFeedInsideALine", "1" + title_line + taken({"  PAGE\f 2", a(1), "\f", a(2)}),
                    "1" + taken({a(1), "\f", a(2)})},
        header_case{"ListingTitleAfterTheFormFeed", "1" + taken({a(1), "\f"}) + title_line + taken({a(2)}),
                    "1" + title_line + taken({a(2)})},
        header_case{"ListingTitleWithoutFormFeed", "1" + title_line + taken({a(1)}), "1" + title_line + taken({a(1)})},
        header_case{"ListingTitleFormFeedWithoutLineEnd", "1" + title_line + "\f", "1" + title_line + "\f"}));

}  // namespace
