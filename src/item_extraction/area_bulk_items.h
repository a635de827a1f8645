// The item lines of an area bulk report, as both page scanners read them: an item line with its
// origin code, item number and total, and the continuation lines that follow it.
#ifndef RPTLINK_ITEM_EXTRACTION_AREA_BULK_ITEMS_H
#define RPTLINK_ITEM_EXTRACTION_AREA_BULK_ITEMS_H

#include <string>
#include <string_view>

#include "frame/report_lines.h"

namespace rptlink {

// Longer than 117 characters and beginning with the origin code "  SD  " or "  BLD "; the item
// number stands in columns 6 to 8. The scanners test trimmed lines, the documents lines as read,
// line end included.
inline bool is_area_bulk_item_line(std::string_view line)
{
    return line.size() > 117 && (line.substr(0, 6) == "  SD  " || line.substr(0, 6) == "  BLD ");
}

// The lines after an item line that belong to the item begin with nine blanks.
inline bool is_item_continuation_line(std::string_view line)
{
    constexpr std::string_view nine_blanks = "         ";
    return line.substr(0, nine_blanks.size()) == nine_blanks;
}

// The item number in columns 6 to 8 of an item line.
inline int area_bulk_item_number(std::string_view line) { return read_number(line.substr(6, 3)); }

// The item's total from column 117 on, without its blanks.
inline std::string area_bulk_item_total(std::string_view line) { return trimmed_blanks(line.substr(117)); }

}  // namespace rptlink

#endif
