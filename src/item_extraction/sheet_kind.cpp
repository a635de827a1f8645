#include "sheet_kind.h"

#include "frame/report_lines.h"
#include "report_format.h"

namespace rptlink {

namespace {

constexpr std::string_view equipment_title = "EQUIPMENT ITEM    DESIGN  DATA  SHEET";
constexpr std::string_view component_title = "COMPONENT  DATA  SHEET";
constexpr std::string_view component_title_narrow = "COMPONENT DATA  SHEET";
// The last two characters of the area bulk title and the last one of the bulk material title
// are not compared.
constexpr std::string_view area_bulk_title = std::string_view("A R E A   B U L K   R E P O R T").substr(0, 29);
constexpr std::string_view bulk_material_title = std::string_view("BULK MATERIAL    DESIGN  DATA  SHEET").substr(0, 35);

}  // namespace

int get_data_sheet_kind(std::string_view line)
{
    if (text_at(line, 14, equipment_title))
        return equipment_sheet;
    if (text_at(line, 17, component_title) || text_at(line, 17, component_title_narrow))
        return component_sheet;
    if (line.size() > 80 && text_at(line, 50, area_bulk_title))
        return area_bulk_report;
    if (text_at(line, 15, bulk_material_title))
        return bulk_material_sheet;
    return no_sheet;
}

}  // namespace rptlink
