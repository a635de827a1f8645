// Title lines of the item report's sheets.
#ifndef RPTLINK_ITEM_EXTRACTION_SHEET_KIND_H
#define RPTLINK_ITEM_EXTRACTION_SHEET_KIND_H

#include <optional>
#include <string>
#include <string_view>

#include "frame/sheet_kinds.h"

namespace rptlink {

// The kind of sheet a title line opens, or sheet_kind::none. The line is taken as passed:
// trimmed by the scanners, as read (line end included) by the whole-report converters.
sheet_kind title_sheet_kind(std::string_view line);

// The same as a number, 1 to 4, or 0.
inline int get_data_sheet_kind(std::string_view line) { return kind_number(title_sheet_kind(line)); }

// The item number that the line two above a title carries: at column 47 above an equipment
// title, at column 42 above a component title. Other sheets carry none.
std::optional<unsigned> item_number_above_title(sheet_kind kind, std::string_view two_above);

// How both page scanners begin a sheet's text: a form feed and two line ends, so that it reads
// as a page of its own, then for an equipment sheet the header line four above the title and
// the number line two above it, for a component sheet the number line, each followed by a line
// holding one blank, then the title line. Nothing for an area bulk report, whose items bring
// their own heading.
std::string sheet_heading(sheet_kind kind, std::string_view four_above, std::string_view two_above,
                          std::string_view title);

}  // namespace rptlink

#endif
