/*
 * Writes sample reports, whole or with lines cut or replaced, into a scratch directory, loads them
 * and checks the return code together with what the load leaves in the shared report_structure.
 * The samples carry their own expected sections, so a good load is compared row by row, while a
 * table of damaged reports ties each kind of damage to its code. Other tests cover the part file,
 * the suffix and path rules, long lines and the names of bulk summaries. Because report_structure
 * outlives a single load, tests that depend on the bulk summary counter start it from a known
 * value.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "project_report/report_structure.h"
#include "project_report/project_report_load.h"
#include "project_report/report_parser.h"
#include "sample_reports.h"
#include "support/fixtures.h"

namespace {

using rptlink::load_project_report;
using rptlink::report_structure;
using namespace rptlink::testing;

// Loads run with the test's directory as the current one and a relative report path, so the
// part file "<base>.1p" lands beside the report.
class ProjectReportLoad : public ::testing::Test {
protected:
    // The counter chooses the bulk summary's name and moves on with each load that reaches it, so
    // without this the expected section names would depend on which tests ran before.
    void SetUp() override { report_structure->bulk_summary_counter = 0; }

    // A second call with the same path replaces the report, but a part file made by the first call
    // stays in the directory. Tests that look at a newly made part file have to remove the old one
    // first.
    int load_text(const std::string &text, line_ends ends = host_line_ends, const char *path = "report.txt")
    {
        write_file(path, text, ends);
        return load_project_report(path);
    }

    scratch_directory directory;
    scoped_current_directory current{directory.path()};
};

enum class layout { table_of_contents, contract };

// Crosses both layouts with both line ends, because section positions count bytes and each CRLF
// line before a position moves it one byte further than an LF line does.
class ProjectReportLayouts : public ProjectReportLoad,
                             public ::testing::WithParamInterface<std::tuple<layout, line_ends>> {};

TEST_P(ProjectReportLayouts, SectionTableHoldsEverySectionFieldByField)
{
    const auto [which, ends] = GetParam();
    // The sample is built for the same line ends it is written with; otherwise its expected
    // positions would not fit the bytes on disk.
    const sample_report report = which == layout::contract ? contract_report(ends) : table_of_contents_report(ends);
    ASSERT_EQ(load_text(report.text, ends), RPTLINK_NAV_DONE);
    EXPECT_EQ(loaded_sections(), report.sections);
    EXPECT_EQ(report_structure->contract_layout, which == layout::contract ? 1 : 0);
    EXPECT_EQ(report_structure->report_suffix, ".txt");
    // The offsets are the report's own bytes: the input statistics start at their first card.
    const std::string bytes = read_file("report.txt");
    // The input statistics are the last row but one, since the bar charts close the sample report.
    const auto &statistics = report_structure->section_table[report_structure->section_table.size() - 2];
    EXPECT_EQ(bytes.substr(static_cast<std::size_t>(statistics.start_pos), 19), "  1*  PROJECT PLANT");
    // After a full load the table's current row is the one whose text runs to the last byte of the
    // report.
    EXPECT_EQ(static_cast<std::size_t>(report_structure->section_table.current().end_pos), bytes.size());
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, ProjectReportLayouts,
                         ::testing::Combine(::testing::Values(layout::table_of_contents, layout::contract),
                                            ::testing::Values(line_ends::lf, line_ends::crlf)),
                         [](const auto &info) {
                             // Joins both parameters, as in "ContractCrlf", so that the four runs
                             // get distinct names, which gtest requires.
                             return std::string(std::get<0>(info.param) == layout::contract ? "Contract" : "Contents") +
                                    (std::get<1>(info.param) == line_ends::crlf ? "Crlf" : "Lf");
                         });

// A damaged report and the code its load must return. The text is a function so that a report is
// built when its own case runs, not when the list of cases is made for registration.
struct failing_report {
    const char *name;
    std::function<std::string()> text;
    int code;
};

// Drops whole lines from the end. The search starts at size - 2 to step over the closing newline:
// for "a\nb\n" and a count of 1 it finds index 1 and erases from index 2, leaving "a\n". When one
// line is left, npos + 1 wraps to 0 and the text becomes empty.
std::string without_last_lines(std::string text, int count)
{
    for (int i = 0; i < count; ++i)
        text.erase(text.rfind('\n', text.size() - 2) + 1);
    return text;
}

// Each case takes a good sample and cuts it short or changes one line, so that the load gets as
// far as one stage and stops there. The list is a local static, built on the first call and then
// shared by reference.
const std::vector<failing_report> &failing_reports()
{
    static const std::vector<failing_report> cases = {
        {"NoContentsHeading", [] { return cut_before(table_of_contents_report().text, "T A B L E"); },
         RPTLINK_LOAD_NO_CONTENTS_HEADING},
        {"ContractStructurePageWithoutEnd",
         [] { return cut_before(contract_report().text, " CONTENTS   PAGE ii"); },
         RPTLINK_LOAD_CONTRACT_STRUCTURE_WITHOUT_END},
        {"ContentsWithoutEnd", [] { return cut_before(table_of_contents_report().text, "PAGE 1\n"); },
         RPTLINK_LOAD_CONTENTS_ENDED},
        {"ContractContentsWithoutReportsByContract",
         [] {
             // The changed line is a contents entry, yet the expected code is the one for a
             // chapter without end, the same as for a report cut before "PAGE 3".
             return with_line_replaced(contract_report().text, "REPORTS BY CONTRACT",
                                       contents_entry("REPORTS FOR CONTRACTS", "4"));
         },
         RPTLINK_LOAD_CHAPTER_WITHOUT_END},
        {"GroupEntryWithoutPageReference",
         [] {
             // A group line that has no page reference gives the same code as a contents cut off
             // before "PAGE 1".
             return with_line_replaced(table_of_contents_report().text, "AREA 200",
                                       "  AREA 200 UTILITIES    NO PAGE");
         },
         RPTLINK_LOAD_CONTENTS_ENDED},
        {"ContentsEntryWithoutLetter",
         [] { return with_line_replaced(contract_report().text, "PROJECT DATA SHEET", contents_entry("--- 22 --", "2")); },
         RPTLINK_LOAD_CONTENTS_ENTRY_WITHOUT_LETTER},
        {"NoReportGroupHeadingInContents",
         [] {
             // With the heading of the report groups reworded, the load does not get to the group
             // entries and ends with the code for an entry without a letter, like the case above.
             return with_line_replaced(table_of_contents_report().text, "EQUIPMENT AND BULK",
                                       contents_entry("EQUIPMENT BY GROUP", "11"));
         },
         RPTLINK_LOAD_CONTENTS_ENTRY_WITHOUT_LETTER},
        {"FirstEntryPageWithoutEnd", [] { return cut_before(contract_report().text, "PAGE 2\n"); },
         RPTLINK_LOAD_FIRST_ENTRY_WITHOUT_END},
        {"ChapterWithoutEnd", [] { return cut_before(contract_report().text, "PAGE 3\n"); },
         RPTLINK_LOAD_CHAPTER_WITHOUT_END},
        {"ContractReportWithoutEnd", [] { return cut_before(contract_report().text, "PAGE 6\n"); },
         RPTLINK_LOAD_CONTRACT_REPORT_WITHOUT_END},
        {"ContentsChapterWithoutEnd", [] { return cut_before(table_of_contents_report().text, "PAGE 7\n"); },
         RPTLINK_LOAD_CHAPTER_ROW_WITHOUT_END},
        {"GroupEntryWithoutFourBlanks",
         [] {
             // The dotted leader leaves no run of four blanks after "AREA 200", so no name is
             // found even though the line has letters and a page number. The next case is the
             // reverse: enough blanks, but no letters.
             return with_line_replaced(table_of_contents_report().text, "AREA 200",
                                       "  AREA 200 . . . . . . . . . . . . . . . . . . . . . . . . . . 12");
         },
         RPTLINK_LOAD_GROUP_ENTRY_WITHOUT_NAME},
        {"GroupEntryWithoutName",
         [] { return with_line_replaced(table_of_contents_report().text, "AREA 100", "  -- --      -- --"); },
         RPTLINK_LOAD_GROUP_ENTRY_WITHOUT_NAME},
        {"CostSummaryWithoutEnd", [] { return cut_before(table_of_contents_report().text, "PAGE 12\n"); },
         RPTLINK_LOAD_COST_SUMMARY_WITHOUT_END},
        {"ReportEndsInEquipmentList", [] { return cut_before(table_of_contents_report().text, "PAGE 11.04"); },
         RPTLINK_LOAD_APPENDICES_ENDED},
        {"ReportEndsInAppendix", [] { return cut_before(table_of_contents_report().text, " EQUIPMENT SHEET"); },
         RPTLINK_LOAD_APPENDICES_ENDED},
        {"ReportEndsOnSecondLineAfterAppendix",
         [] { return without_last_lines(cut_before(table_of_contents_report().text, "APPENDIX B"), 2); },
         RPTLINK_LOAD_APPENDICES_ENDED},
        // The end of the report on the first line after an appendix ends it normally; the
        // input statistics then find no end.
        {"ReportEndsRightAfterAppendix",
         [] { return without_last_lines(cut_before(table_of_contents_report().text, "APPENDIX B"), 3); },
         RPTLINK_LOAD_INPUT_STATISTICS_ENDED},
        {"InputStatisticsWithoutEndLine",
         [] { return cut_before(table_of_contents_report().text, " *** END OF"); },
         RPTLINK_LOAD_INPUT_STATISTICS_ENDED},
    };
    return cases;
}

class ProjectReportFailures : public ProjectReportLoad, public ::testing::WithParamInterface<failing_report> {};

TEST_P(ProjectReportFailures, EndsWithItsCodeAndAnEmptyTable)
{
    EXPECT_EQ(load_text(GetParam().text()), GetParam().code);
    // This holds for late failures too: in "InputStatisticsWithoutEndLine" the chapters, groups
    // and appendices have been read by the time the load fails, and none of their rows may remain.
    EXPECT_TRUE(report_structure->section_table.empty());
}

// The case names become part of the test names, so a new case needs a unique name made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(CutOrChanged, ProjectReportFailures, ::testing::ValuesIn(failing_reports()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ProjectReportLoad, PathsAndFilesThatDoNotServe)
{
    EXPECT_EQ(load_project_report(nullptr), RPTLINK_LOAD_BAD_PATH);
    EXPECT_EQ(load_project_report(""), RPTLINK_LOAD_BAD_PATH);
    // The report exists and is readable, but its name has no ".", so the path is refused before a
    // part file is made.
    write_file("report", table_of_contents_report().text);
    EXPECT_EQ(load_project_report("report"), RPTLINK_LOAD_BAD_PATH);
    EXPECT_EQ(directory_entries(directory.path()), std::vector<std::string>{"report"});  // nothing touched
    EXPECT_EQ(load_project_report("missing.txt"), RPTLINK_LOAD_REPORT_NOT_OPENED);
    // A directory with the part file's name blocks its creation for a privileged user as well,
    // which permission bits would not do.
    std::filesystem::create_directory("report.1p");  // the part file cannot be created
    EXPECT_EQ(load_text(table_of_contents_report().text), RPTLINK_LOAD_PART_FILE_NOT_CREATED);
    EXPECT_TRUE(report_structure->section_table.empty());
}

// Drives the parser directly, because the failure needs a report that opens once and not again. A
// load through a path could not separate the two openings.
TEST_F(ProjectReportLoad, ReportThatCannotBeOpenedASecondTimeIsNotReopenedInBothLayouts)
{
    for (const sample_report &report : {contract_report(), table_of_contents_report()}) {
        write_file("report.txt", report.text);
        rptlink::report_stream stream = rptlink::report_stream::open("report.txt");
        rptlink::section_records table;
        // Set by hand, since this test goes round load_project_report, which sets the suffix in
        // the other tests.
        report_structure->report_suffix = ".txt";
        // The first stream is open on a good report, while the function for the second opening
        // returns a default-built stream. Both layouts need that second opening and must report
        // its failure.
        rptlink::report_parser parser(stream, "report", table,
                                      [](const std::string &) { return rptlink::report_stream(); });
        EXPECT_EQ(parser.parse(), RPTLINK_LOAD_REPORT_NOT_REOPENED);
    }
}

TEST_F(ProjectReportLoad, PartFileIsMadeEmptyWhereNoFileHasItsName)
{
    ASSERT_EQ(load_text(contract_report().text), RPTLINK_NAV_DONE);
    EXPECT_TRUE(file_exists("report.1p"));
    EXPECT_EQ(read_file("report.1p"), "");

    // An existing file is left alone by a load, so the old one has to go before the next check can
    // show that a new one was made.
    std::filesystem::remove("report.1p");
    // This load fails near the end of the report, when the part file has already been made, and
    // the file stays.
    EXPECT_EQ(load_text(cut_before(table_of_contents_report().text, " *** END OF")),
              RPTLINK_LOAD_INPUT_STATISTICS_ENDED);
    EXPECT_EQ(read_file("report.1p"), "");

    std::filesystem::remove("report.1p");
    // Here the load fails at the contents heading, which comes before the part file is made. The
    // two failures together fix where in the load the file appears.
    EXPECT_EQ(load_text(cut_before(table_of_contents_report().text, "T A B L E")), RPTLINK_LOAD_NO_CONTENTS_HEADING);
    EXPECT_FALSE(file_exists("report.1p"));

    // A file of that name is left as it is: an earlier run's, or the report itself.
    write_file("report.1p", "left by an earlier run\n");
    ASSERT_EQ(load_text(contract_report().text), RPTLINK_NAV_DONE);
    EXPECT_EQ(read_file("report.1p"), with_line_ends("left by an earlier run\n", host_line_ends));
    std::filesystem::remove("report.1p");
    // The report's own name is the part file's name here, so creating the file without looking
    // first would empty the report being read.
    ASSERT_EQ(load_text(contract_report().text, host_line_ends, "plant.1p"), RPTLINK_NAV_DONE);
    EXPECT_EQ(read_file("plant.1p"), with_line_ends(contract_report().text, host_line_ends));
    // The "report.txt" comes from the loads above; the last load added no file besides the report
    // itself.
    EXPECT_EQ(directory_entries(directory.path()), (std::vector<std::string>{"plant.1p", "report.txt"}));
}

// The suffix is the report's file name from its first "." on; a "." in a directory's name is
// none of it.
struct suffix_case {
    const char *name;
    std::string path;
    int code;
    // Compared for loads that succeed; a refused path leaves it unchecked.
    std::string suffix;
    std::string part_file;  // empty: none is made
};

// Found by gtest through the argument's type, so that a failure shows the case's name instead of
// the struct's raw bytes.
void PrintTo(const suffix_case &c, std::ostream *out) { *out << c.name; }

class ReportSuffixes : public ProjectReportLoad, public ::testing::WithParamInterface<suffix_case> {};

TEST_P(ReportSuffixes, StartAtTheFirstPointOfTheFileName)
{
    const suffix_case &c = GetParam();
    // Both directory trees are made for each case, also where the case uses just one, so that the
    // top level looks the same in all of them.
    std::filesystem::create_directories("reports/v2.1");
    std::filesystem::create_directories("john.doe");
    const std::vector<std::string> before = {"john.doe", "reports"};
    write_file(c.path, contract_report().text);
    EXPECT_EQ(load_project_report(c.path.c_str()), c.code);
    if (c.code == RPTLINK_NAV_DONE) {
        EXPECT_EQ(report_structure->report_suffix, c.suffix);
        EXPECT_EQ(read_file(c.part_file), "");
        EXPECT_EQ(loaded_sections(), contract_report().sections);
    }
    // Nothing but the part file is made, and nothing next to the directories.
    EXPECT_EQ(directory_entries(directory.path()), before);
    // Counts through all levels, since the listing above shows the top one alone: the report gives
    // 1, and a part file makes it 2.
    std::size_t files = 0;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(directory.path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, c.part_file.empty() ? 1u : 2u);
}

// A std::string, so that a literal joined to it with + makes a string. The cases that use it are
// limited to Windows because elsewhere a backslash is an ordinary character in a file name.
const std::string win = std::string(1, '\\');

// In "reports/x.tar.txt" the first point of the file name gives the suffix ".tar.txt" and the base
// "reports/x", hence "reports/x.1p". In "reports/v2.1/report" the one point belongs to a
// directory, so there is no suffix and the path is refused.
INSTANTIATE_TEST_SUITE_P(
    Paths, ReportSuffixes,
    ::testing::Values(
        suffix_case{"DottedDirectory", "reports/v2.1/report.txt", RPTLINK_NAV_DONE, ".txt", "reports/v2.1/report.1p"},
        suffix_case{"DottedUserDirectory", "john.doe/r.rpt", RPTLINK_NAV_DONE, ".rpt", "john.doe/r.1p"},
        suffix_case{"CurrentDirectoryFirst", "./reports/x.rpt", RPTLINK_NAV_DONE, ".rpt", "./reports/x.1p"},
        suffix_case{"TwoPointsInTheName", "reports/x.tar.txt", RPTLINK_NAV_DONE, ".tar.txt", "reports/x.1p"},
        suffix_case{"NoPointInTheName", "reports/v2.1/report", RPTLINK_LOAD_BAD_PATH, "", ""}
#if defined(_WIN32)
        ,
        suffix_case{"BackslashedDirectory", "john.doe" + win + "r.rpt", RPTLINK_NAV_DONE, ".rpt", "john.doe" + win + "r.1p"},
        suffix_case{"BothSeparators", "reports/v2.1" + win + "report", RPTLINK_LOAD_BAD_PATH, "", ""}
#endif
        ),
    [](const auto &info) { return std::string(info.param.name); });

// Names, references and paths grow past the sizes of the host's buffers; only a contents
// title is cut, at 44 characters.
TEST_F(ProjectReportLoad, LongNamesAndPathsAreKeptWhole)
{
    const std::string group_name = "AREA 100  " + std::string(44, 'P');  // 54 characters
    const std::string long_title = "CONTRACT REPORT OF THE PROCESS UNITS AND THE OFFSITES IN FULL";
    std::string text = with_line_replaced(contract_report().text, "AREA 100 PROCESS", group_entry(group_name, "- 20"));
    text = with_line_replaced(text, "CONTRACT C-01 PROCESS UNITS\n", contents_entry(long_title));
    const std::string directory_name(120, 'd');
    std::filesystem::create_directory(directory_name);
    const std::string path = directory_name + "/report.project-report-2024.txt";
    write_file(path, text);
    ASSERT_EQ(load_project_report(path.c_str()), RPTLINK_NAV_DONE);
    // The suffix starts at the first point, so it takes in "project-report-2024" and the part file
    // is plain "report.1p".
    EXPECT_EQ(report_structure->report_suffix, ".project-report-2024.txt");
    EXPECT_TRUE(file_exists(directory_name + "/report.1p"));
    // The title has 61 characters; the 44 kept end after "CONTRACT REPORT OF THE PROCESS UNITS AND
    // THE". The group name below is longer than 44 and must still come through whole.
    EXPECT_EQ(report_structure->section_table[6].name, long_title.substr(0, 44));
    EXPECT_EQ(report_structure->section_table[8].name, group_name);
}

TEST_F(ProjectReportLoad, TitlePageEndsAfterThePageLineOfTheHeadingPage)
{
    const std::string text = table_of_contents_report().text;
    // Drops all that precedes the heading page, so the report opens with that page's form feed
    // line and the title page consists of this one line.
    const std::string heading_page_first = text.substr(text.find("\f CONTENTS"));
    ASSERT_EQ(load_text(heading_page_first), RPTLINK_NAV_DONE);
    const auto &title = report_structure->section_table[0];
    EXPECT_EQ(title.start_pos, 0);
    // The position is found in text with plain line feeds; on a host with CRLF the single line
    // before it adds one byte.
    EXPECT_EQ(title.end_pos, static_cast<long>(heading_page_first.find('\n') + 1) +
                                 (host_line_ends == line_ends::crlf ? 1 : 0));
    EXPECT_EQ(title.page_count, 1u);

    // Without a page line before the heading the title page is empty.
    ASSERT_EQ(load_text(heading_page_first.substr(heading_page_first.find('\n') + 1)), RPTLINK_NAV_DONE);
    // With the page line gone too, the heading stands on the report's first page. The title page
    // keeps its row but covers no bytes and no pages, and the next section starts at 0 as well.
    EXPECT_EQ(report_structure->section_table[0].start_pos, 0);
    EXPECT_EQ(report_structure->section_table[0].end_pos, 0);
    EXPECT_EQ(report_structure->section_table[0].page_count, 0u);
    EXPECT_EQ(report_structure->section_table[1].start_pos, 0);
}

TEST_F(ProjectReportLoad, LineWithBothHeadingsSelectsTheContractLayout)
{
    // Either heading alone selects a layout, so a line that has both shows which one takes
    // precedence.
    const std::string both = at_column(30, "C O N T R A C T    S T R U C T U R E   T A B L E    O F    C O N T E N T S");
    ASSERT_EQ(load_text(with_line_replaced(contract_report().text, "C O N T R A C T", both)), RPTLINK_NAV_DONE);
    EXPECT_EQ(report_structure->contract_layout, 1);
    // The row after the title page shows that the sections were read by the contract layout as
    // well, not just that the flag was set.
    EXPECT_EQ(report_structure->section_table[1].name, "Contract structure");
}

TEST_F(ProjectReportLoad, ReportEndingAfterTheInputStatisticsHasNoBarCharts)
{
    const sample_report report = table_of_contents_report();
    ASSERT_EQ(load_text(cut_before(report.text, "BAR CHARTS")), RPTLINK_NAV_DONE);
    std::vector<expected_section> expected = report.sections;
    // The bar charts are the sample's last row. The rows before it must keep their positions, and
    // the missing part is not an error.
    expected.pop_back();
    EXPECT_EQ(loaded_sections(), expected);
}

// Lines are read 133 characters at a time: a form feed that is the 134th character of a line
// begins a piece of its own, which is a page line.
TEST_F(ProjectReportLoad, LongLinesArriveInPiecesOf133Characters)
{
    const sample_report report = table_of_contents_report();
    // After 133 characters the form feed opens the second piece; after 132 it is the last
    // character of the first piece, where it does not count as a page line.
    for (std::size_t before : {133u, 132u}) {
        const std::string long_line = std::string(before, '=') + "\f PAGE 1.01";
        ASSERT_EQ(load_text(with_line_replaced(report.text, " Master summary TEXT", long_line)), RPTLINK_NAV_DONE);
        const auto &master_summary = report_structure->section_table[2];
        const long line_start = report.sections[2].start;
        // In the 132 case the line has 143 characters, 132 and the 11 of "\f PAGE 1.01", so the
        // chapter ends 144 bytes after its start with LF and 145 with CRLF.
        const long line_end = host_line_ends == line_ends::crlf ? 2 : 1;
        if (before == 133)  // the piece after 133 characters is a page line and ends the chapter
            EXPECT_EQ(master_summary.end_pos, line_start + 133);
        else  // the chapter ends at the next page line
            EXPECT_EQ(master_summary.end_pos, line_start + static_cast<long>(long_line.size()) + line_end);
    }
}

TEST_F(ProjectReportLoad, BulkSummaryNamesGoOnAcrossLoads)
{
    const sample_report report = table_of_contents_report();
    // Without the contract layout the names alternate, so the third load is back at the first
    // name.
    const char *expected[] = {"Bulk summary, groups", "Bulk summary, total", "Bulk summary, groups"};
    for (const char *name : expected) {
        ASSERT_EQ(load_text(report.text), RPTLINK_NAV_DONE);
        // The bulk summary is the last appendix, followed by the input statistics and the bar
        // charts, hence the third row from the end.
        EXPECT_EQ(report_structure->section_table[report_structure->section_table.size() - 3].name, name);
    }
    // In the contract layout the cycle has three steps; a failed load keeps what it counted.
    report_structure->bulk_summary_counter = 0;
    const sample_report contract = contract_report();
    // This load fails in the input statistics, after the bulk summary has been named, so it uses
    // up the "groups" step. That is why the successful loads below begin with "contract".
    EXPECT_EQ(load_text(cut_before(contract.text, " *** END OF")), RPTLINK_LOAD_INPUT_STATISTICS_ENDED);
    for (const char *name : {"Bulk summary, contract", "Bulk summary, total", "Bulk summary, groups"}) {
        ASSERT_EQ(load_text(contract.text), RPTLINK_NAV_DONE);
        EXPECT_EQ(report_structure->section_table[report_structure->section_table.size() - 3].name, name);
    }
}

TEST(AppendixTitles, MapToTheirShortNames)
{
    // This test has no fixture, so it sets the layout and the counter itself; earlier tests may
    // have left other values.
    report_structure->contract_layout = 0;
    report_structure->bulk_summary_counter = 0;
    // Titles are matched character by character, the double blanks included.
    EXPECT_EQ(rptlink::map_appendix_title("DESIGN  DATA  SHEETS"), "Design data sheets");
    EXPECT_EQ(rptlink::map_appendix_title("DETAILED BULK MATERIAL AND FIELD MANPOWER LISTING"), "Detailed bulks");
    EXPECT_EQ(rptlink::map_appendix_title("DIRECT MATERIAL AND MANPOWER SUMMARY BY MAJOR ACCOUNT"),
              "Major account summary");
    EXPECT_EQ(rptlink::map_appendix_title("UNITS OF MEASURE DATA SHEET"), "Units of measure data");
    EXPECT_EQ(rptlink::map_appendix_title("DESIGN DATA SHEETS"), "DESIGN DATA SHEETS");  // not the exact text
    // The titles so far have fixed names and must not move the counter; the bulk summary title
    // alone is named by it.
    EXPECT_EQ(report_structure->bulk_summary_counter, 0);
    const std::string bulk_summary = "BULK MATERIAL AND FIELD MANPOWER SUMMARY";
    EXPECT_EQ(rptlink::map_appendix_title(bulk_summary), "Bulk summary, groups");
    EXPECT_EQ(rptlink::map_appendix_title(bulk_summary), "Bulk summary, total");
    // The layout changes at a point where the cycle has just started again. Two contract steps
    // then bring the counter to 2.
    report_structure->contract_layout = 1;
    EXPECT_EQ(rptlink::map_appendix_title(bulk_summary), "Bulk summary, groups");
    EXPECT_EQ(rptlink::map_appendix_title(bulk_summary), "Bulk summary, contract");
    report_structure->contract_layout = 0;  // the counter at 2 gives the total in either layout
    EXPECT_EQ(rptlink::map_appendix_title(bulk_summary), "Bulk summary, total");
    // The total is the last step of the cycle and puts the counter back to 0.
    EXPECT_EQ(report_structure->bulk_summary_counter, 0);
}

}  // namespace
