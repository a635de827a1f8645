/*
 * Builds report text whose columns matter, by laying pieces over lines of blanks and joining the
 * rows. The page builders make scanner input and the sheet_text builders the output expected from
 * it, so a change to a page's layout must be made in both.
 */
#include "item_reports.h"

namespace rptlink::testing {

std::string lines(std::initializer_list<std::string_view> rows)
{
    std::string text;
    for (std::string_view row : rows) {
        text += row;
        text += '\n';
    }
    return text;
}

std::string at_column(std::size_t column, std::string_view text, std::string line)
{
    // The line grows but is never cut: at_column(5, "ab", "xyz") gives "xyz  ab", and a longer
    // line keeps its tail.
    if (line.size() < column + text.size())
        line.resize(column + text.size(), ' ');
    line.replace(column, text.size(), text);
    return line;
}

std::string summary_block(std::string_view cost_line)
{
    return lines({summary_heading_line, material_line, cost_line});
}

std::string number_line(std::size_t column, std::string_view number) { return at_column(column, number, "  ITEM NO."); }

std::string equipment_page(std::string_view number, std::string_view body)
{
    return lines({"\f", sheet_page_header + "   ", "", number_line(47, number), "", equipment_title}) +
           std::string(body);
}

std::string equipment_sheet_text(std::string_view number)
{
    // Unlike the input page, the header has lost its trailing blanks and the separating lines hold
    // one blank.
    return "\f\n\n" + sheet_page_header + "\n \n" + number_line(47, number) + "\n \n" + equipment_title + "\n";
}

std::string component_page(std::string_view number, std::string_view body)
{
    return lines({"\f", sheet_page_header, "", number_line(42, number), "", component_title}) + std::string(body);
}

std::string component_sheet_text(std::string_view number)
{
    // The page header of component_page is absent here: it is not expected in the output.
    return "\f\n\n" + number_line(42, number) + "\n \n" + component_title + "\n";
}

std::string area_bulk_item(std::string_view origin, std::string_view number, std::string_view cost)
{
    // Two blanks and the origin padded to four put the number at column 6. The origin may have at
    // most four characters, or the unsigned subtraction wraps.
    return at_column(116, ":" + std::string(cost),
                     "  " + std::string(origin) + std::string(4 - origin.size(), ' ') + std::string(number) +
                         "      PIPE SUPPORTS            CS   DN 50");
}

std::string bulk_listing_title_line()
{
    return at_column(41, "DETAILED BULK MATERIAL AND FIELD MANPOWER LISTING", "  QOR");
}

std::string bulk_listing_line(std::string_view code, std::string_view text)
{
    // The prefix is 12 characters long, which puts the code at column 12.
    return " :  11:01:  " + std::string(code) + ": " + std::string(text);
}

}  // namespace rptlink::testing
