// The load and its first stages: the title page, the contract structure or the table of
// contents, and the project chapters (and in the contract layout the contract reports).
#include "project_report_load.h"

#include <cstring>
#include <exception>

#include "contents_reader.h"
#include "frame/files.h"
#include "frame/process_state.h"
#include "report_format.h"
#include "report_parser.h"

namespace rptlink {

namespace format = project_report_format;

namespace {

// The report's base path: the path up to the first occurrence of its suffix.
std::string base_path_of(std::string_view path, std::string_view suffix)
{
    // load_project_report takes the suffix from the first point on: for "job.v2.rep" it is
    // ".v2.rep" and the base is "job".
    return std::string(path.substr(0, path.find(suffix)));
}

int parse_project_report(const char *path)
{
    report_stream report = report_stream::open(path);
    if (!report)
        return report_not_opened;
    report_parser parser(report, base_path_of(path, process_state.report_suffix), process_state.section_table);
    return parser.parse();
}

}  // namespace

int load_project_report(const char *path)
{
    if (!path || !*path)
        return bad_report_path;
    const char *first_point = std::strchr(path, '.');
    if (!first_point)
        return bad_report_path;
    section_records &table = process_state.section_table;
    try {
        // Set before parsing: parse_project_report cuts the base path with it, and
        // open_contents_reader puts it back on to open the report again.
        process_state.report_suffix = first_point;
        table.clear();
        const int code = parse_project_report(path);
        // A failed stage leaves the sections added so far; they are dropped so that a caller finds
        // either a whole table or an empty one.
        if (code != load_succeeded)
            table.clear();
        return code;
    } catch (const std::exception &) {
        table.clear();
        return load_out_of_memory;
    }
}

// The texts are literals, so the result is never null and needs no freeing; a number without a
// case, such as 17, gives "unknown result".
const char *load_result_cause(int code)
{
    switch (code) {
    case load_succeeded: return "loaded";
    case bad_report_path: return "the report path is missing or empty, or holds no \".\"";
    case report_not_opened: return "the report cannot be opened";
    case part_file_not_created: return "the part file beside the report cannot be created";
    case no_contents_heading: return "end of file before either contents heading";
    case first_entry_without_end: return "end of file within the first contents entry's page";
    case chapter_without_end: return "a chapter listed before REPORTS BY CONTRACT has no end";
    case contract_report_without_end: return "a contract report has no end";
    case contract_structure_without_end: return "end of file within the contract structure page";
    case contents_ended:
        return "end of file in the contents, or a report group entry without a page reference";
    case contents_entry_without_letter:
        return "a contents entry line without a letter, or no report group heading line in the contents";
    case chapter_row_without_end: return "end of file while locating a chapter of the table of contents";
    case group_entry_without_name: return "a report group entry without a name or without four blanks after it";
    case cost_summary_without_end: return "end of file while locating the end of a report group's cost summary";
    case appendices_ended: return "end of file in the appendices";
    case input_statistics_ended: return "end of file before the input statistics end line";
    case report_not_reopened: return "the report cannot be opened a second time";
    case load_out_of_memory: return "memory ran out";
    default: return "unknown result";
    }
}

// Each stage returns 0 on success, so a nonzero code stops the chain at once. The order is fixed:
// the stages share one report position, and read_title_page sets contract_layout, which picks the
// second stage.
int report_parser::parse()
{
    if (int code = read_title_page())
        return code;
    if (int code = process_state.contract_layout ? parse_contract_structure() : parse_table_of_contents())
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
            return no_contents_heading;
        if (report_.at_page_line()) {
            ++title.page_count;
            // Overwritten at each page line, so at the heading it holds the offset after the
            // latest one. With page lines at 0 and 2000, the second 40 bytes long, and the heading
            // at 2100, it is 2040; without a page line it stays 0.
            title_end = report_.position();
        }
        if (contains(report_.line(), format::contract_structure_heading)) {
            process_state.contract_layout = 1;
            break;
        }
        if (contains(report_.line(), format::table_of_contents_heading)) {
            process_state.contract_layout = 0;
            break;
        }
    }
    if (!report_.seek(title_end))
        return no_contents_heading;
    // Unlike a section ended by scan_to_page_line, the title page takes in its last page line, so
    // the next section starts exactly where it ends.
    title.end_pos = title_end;
    return load_succeeded;
}

// The rest of the heading page.
int report_parser::add_contract_structure()
{
    add_section(format::contract_structure_name, front_matter);
    if (!scan_to_page_line([](std::string_view) { return true; }))
        return contract_structure_without_end;
    table_.current().page_count = 1;
    return load_succeeded;
}

// The contents run to the first page line that holds a "1". The empty part file "<base>.1p"
// is made beside the report first.
int report_parser::add_contents()
{
    const std::string part_file = base_path_ + "." + std::to_string(section_counter_) + "p";
    if (!create_for_writing(part_file))
        return part_file_not_created;
    ++section_counter_;
    add_section(format::contents_name, front_matter);
    const bool ended = scan_to_page_line([](std::string_view line) {
        return line.find(format::contents_end_digit) != std::string_view::npos;
    });
    return ended ? load_succeeded : contents_ended;
}

// The contents entries are read through a second stream, so the main report keeps its position at
// the section being scanned.
int report_parser::open_contents_reader(report_stream &reader) const
{
    reader = reopen_(base_path_ + process_state.report_suffix);
    // The index follows from the order of adding: title page 0, contract structure 1, contents 2;
    // without a contract structure the contents are 1. add_contents must therefore have run.
    const std::size_t contents_record = process_state.contract_layout ? 2 : 1;
    if (!reader || contents_record >= table_.size() || !reader.seek(table_[contents_record].start_pos))
        return report_not_reopened;
    return load_succeeded;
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

// Two streams advance in step: contents supplies the titles, and the main report is scanned for
// the end of each section.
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
        return first_entry_without_end;
    // The chapters end at the page of the entry after them.
    for (;;) {
        // locate_section_end leaves the category 0, so each turn first files the section that the
        // turn before located.
        table_.current().category = project_information;
        if (int code = read_contents_title(contents, contents_title_mode::next_entry, title))
            return code;
        std::string page;
        if (int code = peek_contents_page(contents, page))
            return code;
        if (contains(title, format::reports_by_contract))
            break;
        if (!locate_section_end(title, page))
            return chapter_without_end;
    }
    // The contract reports end at a page whose first lines hold no text.
    for (;;) {
        if (int code = read_contents_title(contents, contents_title_mode::next_entry, title))
            return code;
        if (contains(title, format::groups_by_report_group) || contains(title, format::groups_by_area))
            return load_succeeded;
        if (!locate_section_end(title, {}))
            return contract_report_without_end;
        // Both marks are needed for 'R', the category in which build_group_list looks for the
        // summary; a title with one or neither stays under 'C'.
        const bool group_summary = contains(title, format::summary_mark) && contains(title, format::report_group_mark);
        table_.current().category = group_summary ? report_group_information : contract_information;
    }
}

int report_parser::parse_table_of_contents()
{
    if (int code = add_contents())
        return code;
    // Names and end pages come from chapter_table, not from the printed contents. "Master summary"
    // runs to a page line holding "1.01"; "Project data sheet" starts after that line and runs to
    // one holding "1.04". The blank in " 7" keeps a page 17 from matching.
    for (const format::chapter_row &row : format::chapter_table) {
        const bool group_summary = row.name == format::summary_of_report_groups;
        add_section(row.name, group_summary ? report_group_information : project_information);
        const bool ended = scan_to_page_line([&row](std::string_view line) {
            return contains(line, row.page) || !has_digit(line);
        });
        if (!ended)
            return chapter_row_without_end;
    }
    return load_succeeded;
}

}  // namespace rptlink
