// The landmarks of a project report's pages that both its item pages and its navigation
// document look for: the rule that frames a component block, the mark of a continued design
// data page, and the marker line every document made from the report begins with.
#ifndef RPTLINK_PROJECT_REPORT_PAGE_LANDMARKS_H
#define RPTLINK_PROJECT_REPORT_PAGE_LANDMARKS_H

#include <cstddef>
#include <string_view>

#include "frame/report_lines.h"

namespace rptlink {

// The first line of a navigation document and of every project report item page.
inline constexpr std::string_view project_document_marker = "<! RUV FILE>";

// A design data page continued on the next page carries this on the third line after its page
// line.
inline constexpr std::string_view continued_page_mark = "(CONT)";
inline constexpr std::size_t continued_page_mark_column = 65;

inline bool carries_continued_page_mark(std::string_view line)
{
    return text_at(line, continued_page_mark_column, continued_page_mark);
}

// A rule: one blank and 99 "=", whatever follows them.
inline constexpr std::size_t rule_width = 100;

inline bool is_rule_line(std::string_view line)
{
    return line.size() >= rule_width && line.front() == ' ' &&
           line.substr(1, rule_width - 1).find_first_not_of('=') == std::string_view::npos;
}

}  // namespace rptlink

#endif
