/*
 * Recognises the title line that opens a sheet by fixed text at fixed columns, then uses the kind
 * found to pick the item number from the line two above and to compose the sheet's first lines.
 * The functions keep no state: the caller holds the earlier lines and passes them in.
 */
#include "sheet_kind.h"

#include "frame/report_lines.h"

namespace rptlink {

namespace {

// The title's first character is looked at before the rest: most lines fail there.
bool title_at(std::string_view line, std::size_t column, std::string_view title)
{
    // The length test must come first, since indexing a shorter line would read past its end.
    return line.size() > column && line[column] == title.front() && text_at(line, column, title);
}

}  // namespace

sheet_kind title_of_sheet_kind(std::string_view line)
{
    using namespace sheet_titles;
    if (title_at(line, equipment_column, equipment))
        return sheet_kind::equipment;
    if (title_at(line, component_column, component) || title_at(line, component_column, component_narrow))
        return sheet_kind::component;
    // The full title has 31 characters from column 50, so it ends at column 80 and needs 81
    // characters; the comparison itself stops after 29.
    if (line.size() > 80 && title_at(line, area_bulk_column, area_bulk))
        return sheet_kind::area_bulk;
    if (title_at(line, bulk_material_column, bulk_material))
        return sheet_kind::bulk_material;
    return sheet_kind::none;
}

std::optional<unsigned> item_number_above_title(sheet_kind kind, std::string_view two_above)
{
    if (kind == sheet_kind::equipment)
        return static_cast<unsigned>(number_at(two_above, 47));
    if (kind == sheet_kind::component)
        return static_cast<unsigned>(number_at(two_above, 42));
    // Empty is not the same as number 0: for an area bulk title it makes the page scanner set its
    // area bulk flag.
    return std::nullopt;
}

std::string sheet_heading(sheet_kind kind, std::string_view four_above, std::string_view two_above,
                          std::string_view title)
{
    std::string heading;
    if (kind == sheet_kind::none || kind == sheet_kind::area_bulk)
        return heading;
    heading = "\f\n\n";
    if (kind == sheet_kind::equipment) {
        heading += four_above;
        heading += "\n \n";
    }
    if (kind == sheet_kind::equipment || kind == sheet_kind::component) {
        heading += two_above;
        heading += "\n \n";
    }
    // A bulk material sheet gets only this line after the form feed.
    heading += title;
    heading += '\n';
    return heading;
}

}  // namespace rptlink
