// Title lines of the item report's sheets.
#ifndef RPTLINK_ITEM_EXTRACTION_SHEET_KIND_H
#define RPTLINK_ITEM_EXTRACTION_SHEET_KIND_H

#include <optional>
#include <string>
#include <string_view>

#include "frame/sheet_kinds.h"

namespace rptlink {

// The sheets' title lines: each title at its column.
namespace sheet_titles {
inline constexpr std::size_t equipment_column = 14;
inline constexpr std::string_view equipment = "EQUIPMENT ITEM    DESIGN  DATA  SHEET";
inline constexpr std::size_t component_column = 17;
inline constexpr std::string_view component = "COMPONENT  DATA  SHEET";
inline constexpr std::string_view component_narrow = "COMPONENT DATA  SHEET";
// The last two characters of the area bulk title and the last one of the bulk material title
// are not compared.
inline constexpr std::size_t area_bulk_column = 50;
inline constexpr std::string_view area_bulk = std::string_view("A R E A   B U L K   R E P O R T").substr(0, 29);
inline constexpr std::size_t bulk_material_column = 15;
inline constexpr std::string_view bulk_material = std::string_view("BULK MATERIAL    DESIGN  DATA  SHEET").substr(0, 35);
static_assert(component.front() == component_narrow.front());
}  // namespace sheet_titles

// The kind of sheet a title line opens, or sheet_kind::none. The line is taken as passed:
// trimmed by the scanners, as read (line end included) by the whole-report converters.
sheet_kind title_of_sheet_kind(std::string_view line);

// The same for every line of a report: most lines hold none of the titles' first characters
// where a title starts, and are told apart here without a call.
inline sheet_kind title_sheet_kind(std::string_view line)
{
    using namespace sheet_titles;
    const auto starts = [line](std::size_t column, std::string_view title) {
        return line.size() > column && line[column] == title.front();
    };
    if (!starts(equipment_column, equipment) && !starts(component_column, component) &&
        !starts(area_bulk_column, area_bulk) && !starts(bulk_material_column, bulk_material))
        return sheet_kind::none;
    return title_of_sheet_kind(line);
}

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
