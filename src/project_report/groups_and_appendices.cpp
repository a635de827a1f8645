// The stages after the project chapters: one equipment list and one cost summary per report
// group listed in the contents, the lettered appendices, the input statistics and the bar
// charts.
#include <cstdio>

#include "contents_reader.h"
#include "project_report/report_structure.h"
#include "project_report_load.h"
#include "report_format.h"
#include "report_parser.h"

namespace rptlink {

namespace format = project_report_format;

namespace {

// The group's page reference, from column 60 on: from the blank after "- " when that occurs
// there, else from the first digit; without its line end. Empty when there is none.
bool group_page_reference(std::string_view entry, std::string &reference)
{
    std::string_view tail = entry.size() > format::group_reference_column
                                ? entry.substr(format::group_reference_column)
                                : std::string_view();
    std::size_t from = tail.find(format::group_reference_mark);
    if (from != std::string_view::npos)
        ++from;
    else if ((from = tail.find_first_of(format::digits)) == std::string_view::npos)
        return false;
    reference = without_line_end(tail.substr(from));
    return true;
}

// The number at the start of a page reference: leading blanks skipped, digits up to the first
// other character.
long long reference_number(std::string_view reference)
{
    std::size_t at = reference.find_first_not_of(' ');
    long long value = 0;
    for (; at < reference.size() && reference[at] >= '0' && reference[at] <= '9'; ++at)
        if (value < 1'000'000'000'000LL)
            value = value * 10 + (reference[at] - '0');
    return value;
}

// An appendix title: from its first name-alphabet character to the first run of three blanks
// or the line end.
std::string appendix_title(std::string_view line)
{
    const std::size_t first = line.find_first_of(format::name_alphabet);
    if (first == std::string_view::npos)
        return {};
    std::string_view title = without_line_end(line.substr(first));
    return std::string(title.substr(0, title.find(format::appendix_title_end)));
}

// The line that ends the input statistics: it holds " *** " and, from five characters after it,
// " ***". The first mark is looked for from its second character on, which few lines hold.
bool ends_input_statistics(std::string_view line)
{
    constexpr std::string_view mark = format::statistics_end_mark;
    constexpr std::string_view mark_rest = mark.substr(1);
    for (std::size_t rest = line.find(mark_rest, 1); rest != std::string_view::npos; rest = line.find(mark_rest, rest + 1))
        if (line[rest - 1] == mark.front())
            return line.find(format::statistics_end_second_mark, rest - 1 + format::statistics_end_distance) !=
                   std::string_view::npos;
    return false;
}

}  // namespace

std::string map_appendix_title(std::string_view title)
{
    std::size_t row = 0;
    while (row < format::appendix_title_table.size() && format::appendix_title_table[row].long_title != title)
        ++row;
    if (row == format::appendix_title_table.size())
        return std::string(title);
    if (row != format::first_bulk_summary_row)
        return std::string(format::appendix_title_table[row].short_name);
    // The three bulk summaries share their title: groups, then (contract layout) contract, then
    // total.
    int &counter = report_structure->bulk_summary_counter;
    std::size_t which = format::first_bulk_summary_row + 2;
    if (counter == 0) {
        which = format::first_bulk_summary_row;
        counter = 1;
    } else if (counter == 1 && report_structure->contract_layout) {
        which = format::first_bulk_summary_row + 1;
        counter = 2;
    } else {
        counter = 0;
    }
    return std::string(format::appendix_title_table[which].short_name);
}

int report_parser::parse_report_groups()
{
    report_stream contents;
    if (int code = open_contents_reader(contents))
        return code;
    do {
        if (!contents.read())
            return RPTLINK_LOAD_CONTENTS_ENTRY_WITHOUT_LETTER;
    } while (!contains(contents.line(), format::groups_by_report_group) &&
             !contains(contents.line(), format::groups_by_area));
    std::string entry;
    bool report_ended = false;
    while (!report_ended && next_group_entry(contents, entry))
        if (int code = add_report_group(entry, report_ended))
            return code;
    return RPTLINK_NAV_DONE;
}

// A group's heading record (no offsets), its equipment list and its cost summary. A report
// that ends within the equipment list ends the stage without an error (the appendices then
// find nothing).
int report_parser::add_report_group(const std::string &entry, bool &report_ended)
{
    const std::size_t first = entry.find_first_of(format::name_alphabet);
    if (first == std::string::npos)
        return RPTLINK_LOAD_GROUP_ENTRY_WITHOUT_NAME;
    const std::size_t name_end = entry.find(format::group_name_end, first);
    if (name_end == std::string::npos)
        return RPTLINK_LOAD_GROUP_ENTRY_WITHOUT_NAME;
    section_entry &heading = table_.add();
    heading.name = entry.substr(first, name_end - first);
    heading.group_flag = 1;
    heading.category = report_group_information;

    std::string reference;
    if (!group_page_reference(entry, reference))
        return RPTLINK_LOAD_CONTENTS_ENDED;

    add_section(format::equipment_list_name, report_group_information);
    const std::string equipment_list_end = reference + std::string(format::cost_summary_page_suffix);
    if (!scan_to_page_line([&](std::string_view line) { return contains(line, equipment_list_end); })) {
        report_ended = true;
        return RPTLINK_NAV_DONE;
    }

    add_section(format::cost_summary_name, report_group_information);
    const std::string cost_summary_end = " " + std::to_string(reference_number(reference) + 1);
    const bool ended = scan_to_page_line(
        [&](std::string_view line) { return contains(line, cost_summary_end) || !has_digit(line); });
    return ended ? RPTLINK_NAV_DONE : RPTLINK_LOAD_COST_SUMMARY_WITHOUT_END;
}

int report_parser::parse_appendices()
{
    for (int i = 0; i < format::lines_before_appendices; ++i)
        if (!report_.read())
            return RPTLINK_LOAD_APPENDICES_ENDED;
    bool another_follows = true;
    for (char letter = 'A'; another_follows; ++letter)
        if (int code = add_appendix(letter, another_follows))
            return code;
    if (int code = add_input_statistics())
        return code;
    add_bar_charts();
    return RPTLINK_NAV_DONE;
}

// An appendix: its heading (the first line with text), the title two lines below it, and its
// pages, every page line of which shows the tag "<letter> -". Another appendix follows when
// the page line that ends this one and the three lines after it hold no text.
int report_parser::add_appendix(char letter, bool &another_follows)
{
    section_entry &appendix = add_section({}, appendices);
    appendix.appendix_letter = letter;
    auto read_counted = [this] {
        if (!report_.read())
            return false;
        if (report_.at_page_line())
            ++table_.current().page_count;
        return true;
    };
    do {
        if (!read_counted())
            return RPTLINK_LOAD_APPENDICES_ENDED;
    } while (!has_text(report_.line()));
    for (int i = 0; i < 2; ++i)
        if (!read_counted())
            return RPTLINK_LOAD_APPENDICES_ENDED;
    table_.current().name = map_appendix_title(appendix_title(report_.line()));

    char tag[8];
    std::snprintf(tag, sizeof tag, format::appendix_tag_format.data(), letter);
    if (!scan_to_page_line([&tag](std::string_view line) { return !contains(line, tag); }))
        return RPTLINK_LOAD_APPENDICES_ENDED;

    another_follows = !has_text(std::string_view(report_.line()).substr(1));
    for (int i = 0; i < format::lines_after_appendix; ++i) {
        if (!report_.read()) {
            if (i == 0) {
                another_follows = false;
                break;
            }
            return RPTLINK_LOAD_APPENDICES_ENDED;
        }
        if (has_text(report_.line())) {
            another_follows = false;
            break;
        }
    }
    return RPTLINK_NAV_DONE;
}

// Up to and including the line that holds " *** " and, from five characters after it, " ***".
int report_parser::add_input_statistics()
{
    add_section(format::input_statistics_name, appendices);
    for (;;) {
        if (!report_.read())
            return RPTLINK_LOAD_INPUT_STATISTICS_ENDED;
        if (report_.at_page_line())
            ++table_.current().page_count;
        if (ends_input_statistics(report_.line()))
            break;
    }
    table_.current().end_pos = report_.position();
    return RPTLINK_NAV_DONE;
}

// From after the next page line to the end of the report; none when the report ends first.
void report_parser::add_bar_charts()
{
    if (!report_.read_to_page_line())
        return;
    add_section(format::bar_charts_name, appendices);
    while (report_.read_to_page_line())
        ++table_.current().page_count;
    table_.current().end_pos = report_.position();
}

}  // namespace rptlink
