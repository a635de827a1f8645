// Builders of item report fixtures shared by the test programs: the sheets with their page
// headers and item numbers, summary blocks, area bulk items and the detailed bulk listing's lines,
// and the texts the scanners make of them.
#ifndef RPTLINK_TESTS_ITEM_REPORTS_H
#define RPTLINK_TESTS_ITEM_REPORTS_H

#include <cstddef>
#include <string>
#include <string_view>

namespace rptlink::testing {

// Lines joined with "\n" after each, the usual way to build a fixture report.
std::string lines(std::initializer_list<std::string_view> rows);
// text placed at column in a line of blanks.
std::string at_column(std::size_t column, std::string_view text, std::string line = {});

// Title lines of the sheets.
inline const std::string equipment_title = at_column(14, "EQUIPMENT ITEM    DESIGN  DATA  SHEET");
inline const std::string component_title = at_column(17, "COMPONENT  DATA  SHEET");
inline const std::string component_title_narrow = at_column(17, "COMPONENT DATA  SHEET");
inline const std::string bulk_material_title = at_column(15, "BULK MATERIAL    DESIGN  DATA  SHEET");
inline const std::string area_bulk_title = at_column(50, "A R E A   B U L K   R E P O R T", "  PLANT A");
// The page header four lines above an equipment title, as the scanner repeats it (trimmed).
inline const std::string sheet_page_header = "  QOR PLANT ESTIMATE  UNIT 100                PAGE   1";

// The summary block heading line of an item sheet (20 blanks, then the MATERIAL heading).
inline constexpr std::string_view summary_heading_line =
    "                    :---MATERIAL--:*** M A N P O W E R ***: RATIO  :";
// The line after the heading: the material figure 12,345 between its first two colons.
inline const std::string material_line = "  TOTAL    :    12,345   :   150 :    3,000  :  1.00  :";
// The heading, the material line and the line with the cost figure.
std::string summary_block(std::string_view cost_line);

// A line with the item number at column, as the line two above a title carries it.
std::string number_line(std::size_t column, std::string_view number);

// A page of an equipment sheet: form-feed line, page header (with trailing blanks), blank line,
// the item number at column 47, blank line, title, then body.
std::string equipment_page(std::string_view number, std::string_view body);
// What the scanner makes of the first lines of equipment_page: the page header and the number
// line repeated with lines of one blank between them, then the title.
std::string equipment_sheet_text(std::string_view number);

// A page of a component sheet: the item number at column 42 two lines above the title.
std::string component_page(std::string_view number, std::string_view body);
std::string component_sheet_text(std::string_view number);

// An area bulk item line: origin code, item number at columns 6 to 8, the column's colon at 116
// and the total direct cost from column 117.
std::string area_bulk_item(std::string_view origin, std::string_view number, std::string_view cost);
// The heading put in front of every area bulk item: five lines of 132 characters.
inline constexpr std::string_view area_bulk_heading =
    " ================================================================================================================================== \n"
    " :       :   BULK   :                          :       :                              :          :  M A N P O W E R :     TOTAL   : \n"
    " : BULK  :   ITEM   :  D E S C R I P T I O N   : MAT'L :     D E S I G N   D A T A    : MATERIAL :------------------:    DIRECT   : \n"
    " :ORIGIN :  SYMBOL  :                          : SYMBOL:                              : COST-USD : MANHOURS:COST-USD:    COST-USD : \n"
    " ================================================================================================================================== \n";

// The column header of the detailed bulk listing: five lines of 128 characters.
inline constexpr std::string_view bulk_column_header =
    " ===============================================================================================================================\n"
    " :     :  :        :       :                        :     :                           :             :  MAT'L  :     MANPOWER   :\n"
    " : CODE:CT: ORIGIN :  I D  :        I T E M         :MAT'L:   D E S C R I P T I O N   :QUANT.  UNITS:   COST  :   MH      COST :\n"
    " :     :NO:        :       :                        :     :                           :             :   USD   :           USD  :\n"
    " ===============================================================================================================================\n";
// The title line of the detailed bulk listing (the title at column 41).
std::string bulk_listing_title_line();
// A line of the detailed bulk listing: its 7-character bulk code at columns 12 to 18, then text.
std::string bulk_listing_line(std::string_view code, std::string_view text);

}  // namespace rptlink::testing

#endif
