// Builders of project report fixtures shared by the test programs: continued design data pages
// and the component design-data table with its rules, dash lines and total lines. The design
// data pages themselves and the area bulk items are those of the item report (item_reports.h).
#ifndef RPTLINK_TESTS_PROJECT_REPORTS_H
#define RPTLINK_TESTS_PROJECT_REPORTS_H

#include <string>
#include <string_view>
#include <vector>

namespace rptlink::testing {

// A page that continues a design data page: its page line, eleven heading lines (the third
// carries "(CONT)" at column 65 when continued is true), then the body, whose first line is the
// page's twelfth.
std::string continuation_page(std::string_view body, bool continued = true);

// A rule of the component design-data table: a blank and 130 "=".
inline const std::string table_rule = " " + std::string(130, '=');
// The table heading between the heading lines that open the table.
inline constexpr std::string_view component_table_heading =
    " :ORIGIN : ITEM TYPE :         I T E M         :--------------------- D E S I G N   D A T A --------------------:";

// The first line of a component's block: "-" at column 5, the component number from column 6.
std::string dash_line(std::string_view number, std::string_view text = "VESSEL  CS  DIA 1200 MM");
// A line of a block's design data.
std::string data_line(std::string_view text);
// A block's total line: manhours in columns 58 to 61, cost in columns 62 to 70.
std::string total_line(std::string_view cost, std::string_view hours);

// The table: the rule, a heading line, the table heading, a heading line and a rule, then each
// block's lines followed by a rule.
std::string component_table(const std::vector<std::vector<std::string>> &blocks);
// A block's text as the component block reader hands it out: status character "1", its lines,
// then the closing rule.
std::string block_text(const std::vector<std::string> &block);

}  // namespace rptlink::testing

#endif
