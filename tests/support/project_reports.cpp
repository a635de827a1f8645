/*
 * Composes report text for the tests from fixed-column lines. Lines made by dash_line, data_line
 * and total_line can be gathered into a block; component_table sets such blocks into a whole
 * table, and block_text gives one block alone.
 */
#include "project_reports.h"

#include "item_reports.h"

namespace rptlink::testing {

namespace {

std::string right_aligned(std::string_view text, std::size_t width)
{
    // Text wider than the field is returned whole, since the unsigned subtraction would wrap.
    // "850" in width 4 becomes " 850".
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + std::string(text);
}

}  // namespace

std::string continuation_page(std::string_view body, bool continued)
{
    std::string third = "  QOR PLANT ESTIMATE  UNIT 100";
    if (continued)
        third = at_column(65, "(CONT)", third);
    return lines({"\f", "  PROJECT DESIGN DATA", "", third, "", "  ITEM NO.   101", "", "  HEADING A", "  HEADING B",
                  "", "  HEADING C", ""}) +
           std::string(body);
}

std::string dash_line(std::string_view number, std::string_view text)
{
    return at_column(5, "-" + std::string(number) + "   " + std::string(text));
}

std::string data_line(std::string_view text) { return at_column(12, text); }

std::string total_line(std::string_view cost, std::string_view hours)
{
    std::string line = at_column(21, "TOTAL MATERIAL AND MANPOWER COST");
    // The two fields touch, 58 + 4 = 62, so hours of five characters would reach the cost's first
    // column.
    line = at_column(58, right_aligned(hours, 4), line);
    return at_column(62, right_aligned(cost, 9), line);
}

std::string component_table(const std::vector<std::vector<std::string>> &blocks)
{
    std::string text = lines({table_rule, "  COMPONENT DESIGN DATA", component_table_heading,
                              " :       :          :                         :", table_rule});
    for (const std::vector<std::string> &block : blocks) {
        for (const std::string &line : block)
            text += line + "\n";
        text += table_rule + "\n";
    }
    return text;
}

std::string block_text(const std::vector<std::string> &block)
{
    // No newline follows the status character, so the block's first line stands one column further
    // right than the others.
    std::string text = "1";
    for (const std::string &line : block)
        text += line + "\n";
    return text + table_rule + "\n";
}

}  // namespace rptlink::testing
