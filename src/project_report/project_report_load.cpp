// The load and its first stages: the title page, the contract structure or the table of
// contents, and the project chapters (and in the contract layout the contract reports).
#include "project_report_load.h"

#include <exception>

#include "contents_reader.h"
#include "frame/own_files.h"
#include "frame/platform.h"
#include "project_report/report_structure.h"
#include "report_format.h"
#include "report_parser.h"
#include "topic_tree.h"

namespace rptlink {

namespace format = project_report_format;

namespace {

// The report's suffix: its file name from the first "." on, the file name starting after the
// path's last separator; empty when the file name holds no ".". A "." in a directory's name is
// no suffix, so that the part file goes beside the report.
std::string_view suffix_of(std::string_view path)
{
    const std::size_t separator = path.find_last_of(path_separators);
    const std::size_t point = path.find('.', separator == std::string_view::npos ? 0 : separator + 1);
    return point == std::string_view::npos ? std::string_view() : path.substr(point);
}

int parse_project_report(const char *path)
{
    report_stream report = report_stream::open(path);
    if (!report)
        return RPTLINK_LOAD_REPORT_NOT_OPENED;
    // The base path: the path without its suffix.
    const std::string_view whole(path);
    report_parser parser(report, std::string(whole.substr(0, whole.size() - report_structure->report_suffix.size())),
                         report_structure->section_table);
    return parser.parse();
}

}  // namespace

int load_project_report(const char *path)
{
    if (!path || !*path)
        return RPTLINK_LOAD_BAD_PATH;
    const std::string_view suffix = suffix_of(path);
    if (suffix.empty())
        return RPTLINK_LOAD_BAD_PATH;
    section_records &table = report_structure->section_table;
    try {
        report_structure->report_suffix = suffix;
        table.clear();
        const int code = parse_project_report(path);
        if (code != RPTLINK_NAV_DONE)
            table.clear();
        return code;
    } catch (const std::exception &) {
        table.clear();
        return RPTLINK_LOAD_OUT_OF_MEMORY;
    }
}

int report_parser::parse()
{
    if (int code = read_title_page())
        return code;
    if (int code = report_structure->contract_layout ? parse_contract_structure() : parse_table_of_contents())
        return code;
    if (int code = parse_report_groups())
        return code;
    return parse_appendices();
}

// The start is the offset after the line last read. If the section before ended at a page line
// that starts at 5000 and is 30 bytes long, this one starts at 5030 and the page line lies in
// neither. The reference holds only until the next record is added, since the table may then move
// its records.
section_entry &report_parser::add_section(std::string_view name, char category)
{
    section_entry &entry = table_.add();
    entry.start_pos = report_.position();
    entry.name = name;
    entry.category = category;
    return entry;
}

// Everything up to the page line of the page that carries a contents heading; the report then
// goes back to the line after that page line.
int report_parser::read_title_page()
{
    section_entry &title = table_.add();
    title.name = format::title_page_name;
    title.category = front_matter;
    file_offset title_end = 0;
    for (;;) {
        if (!report_.read())
            return RPTLINK_LOAD_NO_CONTENTS_HEADING;
        if (report_.at_page_line()) {
            ++title.page_count;
            title_end = report_.position();
        }
        if (contains(report_.line(), format::contract_structure_heading)) {
            report_structure->contract_layout = 1;
            break;
        }
        if (contains(report_.line(), format::table_of_contents_heading)) {
            report_structure->contract_layout = 0;
            break;
        }
    }
    if (!report_.seek(title_end))
        return RPTLINK_LOAD_NO_CONTENTS_HEADING;
    title.end_pos = title_end;
    return RPTLINK_NAV_DONE;
}

// The rest of the heading page.
int report_parser::add_contract_structure()
{
    add_section(format::contract_structure_name, front_matter);
    if (!scan_to_page_line([](std::string_view) { return true; }))
        return RPTLINK_LOAD_CONTRACT_STRUCTURE_WITHOUT_END;
    table_.current().page_count = 1;
    return RPTLINK_NAV_DONE;
}

// The contents run to the first page line that holds a "1". The empty part file "<base>.1p"
// is made beside the report first, unless a file of that name is there: that one is left as it
// is (it may be the report itself).
int report_parser::add_contents()
{
    const std::string part_file = base_path_ + "." + std::to_string(section_counter_) + "p";
    if (create_if_absent(part_file) == creation::failed)
        return RPTLINK_LOAD_PART_FILE_NOT_CREATED;
    ++section_counter_;
    add_section(format::contents_name, front_matter);
    const bool ended = scan_to_page_line([](std::string_view line) {
        return line.find(format::contents_end_digit) != std::string_view::npos;
    });
    return ended ? RPTLINK_NAV_DONE : RPTLINK_LOAD_CONTENTS_ENDED;
}

int report_parser::open_contents_reader(report_stream &reader) const
{
    reader = reopen_(base_path_ + report_structure->report_suffix);
    const std::size_t contents_record = report_structure->contract_layout ? 2 : 1;
    if (!reader || contents_record >= table_.size() || !reader.seek(table_[contents_record].start_pos))
        return RPTLINK_LOAD_REPORT_NOT_REOPENED;
    return RPTLINK_NAV_DONE;
}

bool report_parser::locate_section_end(std::string title, const std::string &page)
{
    // Added before its end is known, because the scan counts pages into the current record. The
    // name follows once the end is found; the category is left to the caller.
    add_section({}, 0);
    bool report_ended = false;
    const bool ended = scan_to_page_line([&](std::string_view page_line) {
        // Such a page line is judged by page alone: with page "12", a line holding "12" ends the
        // section and one without it lets the scan go on.
        if (!page.empty() && has_digit(page_line, format::contents_page_column))
            return contains(page_line, page);
        // Without a page number the section goes on when one of the next four lines has text;
        // else it ends where the fourth of them starts.
        for (int i = 0; i < format::section_end_look_ahead; ++i) {
            // Reading here moves the report on, so page_line must not be used afterwards.
            // scan_to_page_line asks for line_start() only after this test, which is why the
            // section ends at the last line read here and not at the page line.
            if (!report_.read()) {
                report_ended = true;
                return true;
            }
            if (has_text(report_.line()))
                return false;
        }
        return true;
    });
    if (!ended || report_ended)
        return false;
    table_.current().name = std::move(title);
    return true;
}

int report_parser::parse_contract_structure()
{
    if (int code = add_contract_structure())
        return code;
    if (int code = add_contents())
        return code;
    report_stream contents;
    if (int code = open_contents_reader(contents))
        return code;
    std::string title;
    if (int code = read_contents_title(contents, contents_title_mode::first_entry, title))
        return code;
    // The first entry takes one page.
    add_section(title, project_information);
    if (!scan_to_page_line([](std::string_view) { return true; }))
        return RPTLINK_LOAD_FIRST_ENTRY_WITHOUT_END;
    // The chapters end at the page of the entry after them.
    for (;;) {
        table_.current().category = project_information;
        if (int code = read_contents_title(contents, contents_title_mode::next_entry, title))
            return code;
        std::string page;
        if (int code = peek_contents_page(contents, page))
            return code;
        if (contains(title, format::reports_by_contract))
            break;
        if (!locate_section_end(title, page))
            return RPTLINK_LOAD_CHAPTER_WITHOUT_END;
    }
    // The contract reports end at a page whose first lines hold no text.
    for (;;) {
        if (int code = read_contents_title(contents, contents_title_mode::next_entry, title))
            return code;
        if (contains(title, format::groups_by_report_group) || contains(title, format::groups_by_area))
            return RPTLINK_NAV_DONE;
        if (!locate_section_end(title, {}))
            return RPTLINK_LOAD_CONTRACT_REPORT_WITHOUT_END;
        table_.current().category = is_group_summary_name(title) ? report_group_information : contract_information;
    }
}

int report_parser::parse_table_of_contents()
{
    if (int code = add_contents())
        return code;
    for (const format::chapter_row &row : format::chapter_table) {
        add_section(row.name, is_group_summary_name(row.name) ? report_group_information : project_information);
        const bool ended = scan_to_page_line([&row](std::string_view line) {
            return contains(line, row.page) || !has_digit(line);
        });
        if (!ended)
            return RPTLINK_LOAD_CHAPTER_ROW_WITHOUT_END;
    }
    return RPTLINK_NAV_DONE;
}

}  // namespace rptlink
