// The fixed texts of the project report that the load looks for, and the names it gives the
// sections.
#ifndef RPTLINK_PROJECT_REPORT_REPORT_FORMAT_H
#define RPTLINK_PROJECT_REPORT_REPORT_FORMAT_H

#include <array>
#include <string_view>

namespace rptlink::project_report_format {

// The characters that give a line text, the letters a contents title starts with, and digits.
inline constexpr std::string_view name_alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789=";
inline constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
inline constexpr std::string_view digits = "0123456789";

// The two contents headings; their spacing is exact.
inline constexpr std::string_view contract_structure_heading = "C O N T R A C T    S T R U C T U R E";
inline constexpr std::string_view table_of_contents_heading = "T A B L E    O F    C O N T E N T S";

// The contents' column heading line holds it; the entries follow below.
inline constexpr std::string_view contents_column_heading = "PAGE";
// The contents end at the first page line holding it; so does the list of report groups.
inline constexpr char contents_end_digit = '1';
// Lines of page heading after a page line in the contents: above an entry, above a group entry.
inline constexpr int contents_page_heading_lines = 8;
inline constexpr int group_page_heading_lines = 7;
// The longest contents title taken.
inline constexpr std::size_t contents_title_length = 44;
// Contents page numbers and group page references stand from these columns on.
inline constexpr std::size_t contents_page_column = 59;
inline constexpr std::size_t group_reference_column = 60;
// Lines looked at after a page line for a section that ends without a page number.
inline constexpr int section_end_look_ahead = 4;

// Contract layout: the entry before the contract reports, and the entries that end them.
inline constexpr std::string_view reports_by_contract = "REPORTS BY CONTRACT";
inline constexpr std::string_view groups_by_report_group = "EQUIPMENT AND BULK MAT'L BY REPORT GROUP";
inline constexpr std::string_view groups_by_area = "EQUIPMENT AND BULK MAT'L BY AREA";
// A contract report whose title holds both belongs with the report groups.
inline constexpr std::string_view summary_mark = "SUMMAR";
inline constexpr std::string_view report_group_mark = "REPORT GROUP";

// A group's equipment list ends at the page showing its reference followed by this; its cost
// summary at the page showing the next reference number.
inline constexpr std::string_view cost_summary_page_suffix = ".04";
inline constexpr std::string_view group_reference_mark = "- ";
inline constexpr std::string_view group_name_end = "    ";

// Appendices: lines skipped before the first, the page tag, the run of blanks that ends a
// title, and the lines after an appendix's last page line that tell whether another follows.
inline constexpr int lines_before_appendices = 3;
inline constexpr std::string_view appendix_tag_format = "%c -";
inline constexpr std::string_view appendix_title_end = "   ";
inline constexpr int lines_after_appendix = 3;

// The input statistics end with a line holding this twice, the second at least five
// characters after the first begins.
inline constexpr std::string_view statistics_end_mark = " *** ";
inline constexpr std::string_view statistics_end_second_mark = " ***";
inline constexpr std::size_t statistics_end_distance = 5;

// Section names.
inline constexpr std::string_view title_page_name = "Title page";
inline constexpr std::string_view contract_structure_name = "Contract structure";
inline constexpr std::string_view contents_name = "Contents";
inline constexpr std::string_view equipment_list_name = "Equipment List";
inline constexpr std::string_view cost_summary_name = "Report group cost summary";
inline constexpr std::string_view input_statistics_name = "Input stats";
inline constexpr std::string_view bar_charts_name = "Barcharts";

// The chapters of a report with the table of contents heading, each ending at the page that
// shows its page text (or at a page line without any digit).
struct chapter_row {
    std::string_view name;
    std::string_view page;
};
inline constexpr std::string_view summary_of_report_groups = "Summary of report groups";
inline constexpr std::array<chapter_row, 9> chapter_table{{
    {"Master summary", "1.01"},
    {"Project data sheet", "1.04"},
    {"COA summary", " 2"},
    {summary_of_report_groups, " 7"},
    {"Field manpower", " 8"},
    {"Schedule + cashflow", " 9"},
    {"Engineering", " 10"},
    {"Construction overhead", "10.01"},
    {"Equipment rental", " 11"},
}};

// Appendix titles as printed and the names their sections get. The three bulk summaries share
// one title; which of them an appendix is follows from the bulk summary counter.
struct appendix_title_row {
    std::string_view long_title;
    std::string_view short_name;
};
inline constexpr std::array<appendix_title_row, 7> appendix_title_table{{
    {"DESIGN  DATA  SHEETS", "Design data sheets"},
    {"DETAILED BULK MATERIAL AND FIELD MANPOWER LISTING", "Detailed bulks"},
    {"BULK MATERIAL AND FIELD MANPOWER SUMMARY", "Bulk summary, groups"},
    {"BULK MATERIAL AND FIELD MANPOWER SUMMARY", "Bulk summary, contract"},
    {"BULK MATERIAL AND FIELD MANPOWER SUMMARY", "Bulk summary, total"},
    {"DIRECT MATERIAL AND MANPOWER SUMMARY BY MAJOR ACCOUNT", "Major account summary"},
    {"UNITS OF MEASURE DATA SHEET", "Units of measure data"},
}};
inline constexpr std::size_t first_bulk_summary_row = 2;

// The input statistics line that carries the subtitle, the mark it must hold, and the
// positions (from 0, both included) of the subtitle in it once trimmed.
inline constexpr std::string_view subtitle_line_start = "2*";
inline constexpr std::string_view subtitle_mark = "T 1";
inline constexpr int subtitle_from = 6;
inline constexpr int subtitle_to = 65;
// Lines read before a subtitle line no longer counts.
inline constexpr int subtitle_line_limit = 100;

}  // namespace rptlink::project_report_format

#endif
