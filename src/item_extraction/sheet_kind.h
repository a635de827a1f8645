// Title lines of the item report's sheets.
#ifndef RPTLINK_ITEM_EXTRACTION_SHEET_KIND_H
#define RPTLINK_ITEM_EXTRACTION_SHEET_KIND_H

#include <string_view>

namespace rptlink {

// The kind of sheet a title line opens (1 to 4), or 0. The line is taken as passed: trimmed
// by the scanners, as read (line end included) by the whole-report converters.
int get_data_sheet_kind(std::string_view line);

}  // namespace rptlink

#endif
