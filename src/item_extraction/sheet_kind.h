// Title lines of the item report's sheets.
#ifndef RPTLINK_ITEM_EXTRACTION_SHEET_KIND_H
#define RPTLINK_ITEM_EXTRACTION_SHEET_KIND_H

#include <string_view>

#include "frame/sheet_kinds.h"

namespace rptlink {

// The kind of sheet a title line opens, or sheet_kind::none. The line is taken as passed:
// trimmed by the scanners, as read (line end included) by the whole-report converters.
sheet_kind title_sheet_kind(std::string_view line);

// The same as a number, 1 to 4, or 0.
inline int get_data_sheet_kind(std::string_view line) { return kind_number(title_sheet_kind(line)); }

}  // namespace rptlink

#endif
