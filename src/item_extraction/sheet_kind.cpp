/*
 * Recognizes a sheet by its title line and rebuilds the heading its text begins with. While
 * searching, the scanner tests each line it reads, takes the item number from the line two above a
 * title, and hands the lines it kept to sheet_heading. Titles match only at fixed columns, counted
 * from 0.
 */
#include "sheet_kind.h"

#include "frame/report_lines.h"

namespace rptlink {

namespace {

constexpr std::string_view equipment_title = "EQUIPMENT ITEM    DESIGN  DATA  SHEET";
constexpr std::string_view component_title = "COMPONENT  DATA  SHEET";
constexpr std::string_view component_title_narrow = "COMPONENT DATA  SHEET";
// The last two characters of the area bulk title and the last one of the bulk material title
// are not compared.
constexpr std::string_view area_bulk_title = std::string_view("A R E A   B U L K   R E P O R T").substr(0, 29);
constexpr std::string_view bulk_material_title = std::string_view("BULK MATERIAL    DESIGN  DATA  SHEET").substr(0, 35);

// The title's first character is looked at before the rest: most lines fail there.
bool title_at(std::string_view line, std::size_t column, std::string_view title)
{
    return line.size() > column && line[column] == title.front() && text_at(line, column, title);
}

}  // namespace

sheet_kind title_sheet_kind(std::string_view line)
{
    if (title_at(line, 14, equipment_title))
        return sheet_kind::equipment;
    if (title_at(line, 17, component_title) || title_at(line, 17, component_title_narrow))
        return sheet_kind::component;
    // The full title would fill columns 50 to 80, hence at least 81 characters, although only 29
    // of the title are compared.
    if (line.size() > 80 && title_at(line, 50, area_bulk_title))
        return sheet_kind::area_bulk;
    if (title_at(line, 15, bulk_material_title))
        return sheet_kind::bulk_material;
    return sheet_kind::none;
}

std::optional<unsigned> item_number_above_title(sheet_kind kind, std::string_view two_above)
{
    if (kind == sheet_kind::equipment)
        return static_cast<unsigned>(number_at(two_above, 47));
    if (kind == sheet_kind::component)
        return static_cast<unsigned>(number_at(two_above, 42));
    // No value rather than 0: the scanner leaves its number alone and, for an area bulk title,
    // goes on item by item.
    return std::nullopt;
}

std::string sheet_heading(sheet_kind kind, std::string_view four_above, std::string_view two_above,
                          std::string_view title)
{
    std::string heading;
    if (kind == sheet_kind::none || kind == sheet_kind::area_bulk)
        return heading;
    heading = "\f\n\n";
    // Equipment gets the line four above, a blank line, the line two above, a blank line and the
    // title; a component lacks the first pair, and bulk material has the title alone.
    if (kind == sheet_kind::equipment) {
        heading += four_above;
        heading += "\n \n";
    }
    if (kind == sheet_kind::equipment || kind == sheet_kind::component) {
        heading += two_above;
        heading += "\n \n";
    }
    heading += title;
    heading += '\n';
    return heading;
}

}  // namespace rptlink
