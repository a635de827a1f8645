// The fixed texts of the project report that its item pages are cut from, and what its item
// pages carry.
#ifndef RPTLINK_PROJECT_PAGES_REPORT_FORMAT_H
#define RPTLINK_PROJECT_PAGES_REPORT_FORMAT_H

#include <cstddef>
#include <string_view>

#include "frame/page_format.h"
#include "item_extraction/report_format.h"
#include "project_report/page_landmarks.h"

namespace rptlink {

// The item pages of a project report: "CP000001.htm", anchors "RUVIT_" (design data), "RUVMX_"
// (component block) and "RUVBK_" (bulk lines) before the item's anchor base, and the project
// document's marker as every page's first line.
inline constexpr page_format project_report_pages{"CP", {{{"RUVIT_", "RUVMX_", "RUVBK_"}}}, project_document_marker};

// A continued page repeats the page heading on its first eleven lines; the twelfth is the first
// body line.
inline constexpr int continued_page_heading_lines = 11;

// The area bulk report's heading, put in front of every area bulk item: the same five lines as
// in the item report.
inline constexpr std::string_view bulk_table_header = area_bulk_heading;

// The component design-data table. Its blocks are framed by rules.
inline constexpr std::string_view component_table_heading =
    " :ORIGIN : ITEM TYPE :         I T E M         :--------------------- D E S I G N   D A T A --------------------:";
// A block's total line, from column 21; the last character of the text is not compared.
inline constexpr std::string_view total_line_text = std::string_view("TOTAL MATERIAL AND MANPOWER COST").substr(0, 31);
inline constexpr std::size_t total_line_column = 21;
// The total line's figures: material and manpower cost (9 characters) and manhours (4).
inline constexpr std::size_t total_cost_column = 62;
inline constexpr std::size_t total_cost_width = 9;
inline constexpr std::size_t total_hours_column = 58;
inline constexpr std::size_t total_hours_width = 4;
// Lines that the rule for a block without the table heading takes together.
inline constexpr std::size_t block_opening_lines = 5;
inline constexpr std::size_t block_opening_length = 40;

static_assert(component_table_heading.size() == 113);
static_assert(bulk_table_header.size() == 665);

}  // namespace rptlink

#endif
