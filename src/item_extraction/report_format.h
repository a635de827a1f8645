// The fixed texts of the item report that the extraction looks for or writes.
#ifndef RPTLINK_ITEM_EXTRACTION_REPORT_FORMAT_H
#define RPTLINK_ITEM_EXTRACTION_REPORT_FORMAT_H

#include <string_view>

#include "frame/page_format.h"

namespace rptlink {

// The item pages of an item report: "IT000001.htm", anchors "RUXIT_", "RUXMX_" and "RUXBK_"
// before the item's anchor base, no marker line.
inline constexpr page_format item_report_pages{"IT", {{{"RUXIT_", "RUXMX_", "RUXBK_"}}}, ""};

// The summary block of a sheet starts at its MATERIAL heading.
inline constexpr std::string_view material_heading_mark = ":---MATERIAL--";
// The heading line with the line end of the line before it: where a sheet is cut.
inline constexpr std::string_view summary_heading_after_line_end =
    "\n                    :---MATERIAL--:*** M A N P O W E R ***: RATIO  :\n";
inline constexpr std::string_view summary_heading_line = summary_heading_after_line_end.substr(1);
inline constexpr std::string_view installed_direct_cost = "INSTALLED DIRECT COST";
inline constexpr std::string_view installed_mark = "INST'L";
inline constexpr std::string_view demolition_cost = "DEMOLITION COST";

// The heading the scanner puts in front of every area bulk item.
inline constexpr std::string_view area_bulk_heading =
    " ================================================================================================================================== \n"
    " :       :   BULK   :                          :       :                              :          :  M A N P O W E R :     TOTAL   : \n"
    " : BULK  :   ITEM   :  D E S C R I P T I O N   : MAT'L :     D E S I G N   D A T A    : MATERIAL :------------------:    DIRECT   : \n"
    " :ORIGIN :  SYMBOL  :                          : SYMBOL:                              : COST-USD : MANHOURS:COST-USD:    COST-USD : \n"
    " ================================================================================================================================== \n";

// An area bulk item line: longer than 117 characters (its line end counted where it has one),
// starting with an origin code "  SD  " or "  BLD "; the item number stands in columns 6 to 8.
inline bool is_area_bulk_item_line(std::string_view line)
{
    return line.size() > 117 && (line.starts_with("  SD  ") || line.starts_with("  BLD "));
}

// The detailed bulk listing.
inline constexpr std::string_view bulk_listing_title = "DETAILED BULK MATERIAL AND FIELD MANPOWER LISTING";
inline constexpr std::size_t bulk_listing_title_column = 41;
inline constexpr std::string_view listing_page_header_mark = "QOR Project file";
inline constexpr std::string_view job_data_sheet_mark = "JOB  DATA  SHEET";
inline constexpr std::string_view appendix_c_mark = "APPENDIX C";

// The listing's column header, put in front of every item's bulk lines.
inline constexpr std::string_view bulk_column_header =
    " ===============================================================================================================================\n"
    " :     :  :        :       :                        :     :                           :             :  MAT'L  :     MANPOWER   :\n"
    " : CODE:CT: ORIGIN :  I D  :        I T E M         :MAT'L:   D E S C R I P T I O N   :QUANT.  UNITS:   COST  :   MH      COST :\n"
    " :     :NO:        :       :                        :     :                           :             :   USD   :           USD  :\n"
    " ===============================================================================================================================\n";

static_assert(area_bulk_heading.size() == 665);
static_assert(bulk_column_header.size() == 645);
static_assert(summary_heading_line.size() == 69);

}  // namespace rptlink

#endif
