// The design data scanner looks for a title line while keeping the last five lines read (the
// page heading above a title carries the item number), then collects the page up to the next
// page line; a page whose third line says "(CONT)" continues the same text. Inside an area bulk
// report it collects one item line with its continuation lines per call instead.
#include "design_data_pages.h"

#include <array>

#include "frame/export_guard.h"
#include "frame/heap_text.h"
#include "frame/host_positions.h"
#include "frame/messages.h"
#include "project_pages/scanner_state.h"
#include "frame/report_lines.h"
#include "frame/sheet_kinds.h"
#include "item_extraction/area_bulk_items.h"
#include "item_extraction/sheet_kind.h"
#include "report_format.h"
#include "scan_buffers.h"
#include "rptlink/rptlink.h"

namespace rptlink {

namespace {

constexpr std::size_t history_size = 5;
// The page text starts with room for this much.
constexpr std::size_t initial_page_capacity = 12288;

// A collected line whose character in column 2 is not a blank; a line that ends before column 2
// has no character there.
bool is_heading_like(std::string_view line) { return line.size() > 2 && line[2] != ' '; }

bool is_continued_page(std::string_view third_line)
{
    return carries_continued_page_mark(third_line);
}

// A title line, like a page line, is examined with its first character made a blank.
void blank_first_character(std::string &line)
{
    if (!line.empty())
        line[0] = ' ';
}

enum class body_end {
    done,          // the page or the item is complete
    title_search,  // an area bulk page ended before an item: titles are looked for again
    report_end,
    failed,
};

enum class page_break { page_over, passed_over, body_line, failed };

class design_data_scanner {
public:
    design_data_scanner(line_reader &report, design_data_scan &scan) : report_(report), scan_(scan) {}

    // Memory that runs out fails with the message of the step it ran out in: the page text, the
    // line buffers, then the scan itself.
    design_data_outcome run();

private:
    design_data_outcome scan();
    bool read(std::string &line) { return report_.read_line(line, scanner_line_capacity); }

    // The history of the lines read while looking for a title: lines_back(0) is the line of
    // this pass, lines_back(2) the one read two passes earlier. A slot not yet filled is empty.
    std::string &lines_back(std::size_t back) { return history_[(pass_ + history_size - back) % history_size]; }

    // Reads the next line of the title search; true when the pass goes on to the page heading.
    bool look_for_title();
    // Writes the page heading by kind; false when there is no page to collect.
    bool begin_page_text();
    body_end collect_body();
    // After a page line met in the body of a page.
    page_break follow_page_break(std::string &line);
    void append_collected(std::string &line);

    line_reader &report_;
    design_data_scan &scan_;
    bool &area_bulk_mode_ = project_scanner.area_bulk_mode;

    std::array<std::string, history_size> history_;
    std::size_t pass_ = 0;
    sheet_kind kind_ = sheet_kind::none;
    std::string last_heading_like_;
    std::string page_ = "1";
};

bool design_data_scanner::look_for_title()
{
    if (area_bulk_mode_ || kind_ != sheet_kind::none)
        return true;
    std::string &line = lines_back(0);
    if (!read(line))
        return true;  // the report ended without a further title
    blank_first_character(line);
    trim_trailing_blanks(line);
    kind_ = title_sheet_kind(line);
    scan_.page_kind = kind_number(kind_);
    if (const std::optional<unsigned> number = item_number_above_title(kind_, lines_back(2)))
        scan_.item_number = *number;
    else if (kind_ == sheet_kind::area_bulk)
        area_bulk_mode_ = true;
    return kind_ != sheet_kind::none || area_bulk_mode_;
}

bool design_data_scanner::begin_page_text()
{
    if (kind_ == sheet_kind::none)
        return area_bulk_mode_;
    // The heading replaces what the text held; an area bulk item brings its own.
    if (kind_ != sheet_kind::area_bulk)
        page_ = "1" + sheet_heading(kind_, lines_back(4), lines_back(2), lines_back(0));
    return true;
}

page_break design_data_scanner::follow_page_break(std::string &line)
{
    const file_offset after_page_line = report_.tell();
    std::string heading_line;
    // A third line that ends the report without a line end is read as a complete line.
    for (int i = 0; i < 3; ++i) {
        if (!read(heading_line)) {
            m_printf(messages::error_in_project_page_scan);
            return page_break::failed;
        }
    }
    trim_trailing_blanks(heading_line);
    if (!is_continued_page(heading_line)) {
        report_.seek(after_page_line);  // the next call starts with the new page's second line
        return page_break::page_over;
    }
    // The continued page repeats the heading; its twelfth line is the first body line. That line
    // is taken even when it is the report's last and lacks its line end.
    for (int i = 3; i <= continued_page_heading_lines; ++i)
        if (!read(line))
            return page_break::passed_over;
    blank_first_character(line);
    trim_trailing_blanks(line);
    return line == last_heading_like_ ? page_break::passed_over : page_break::body_line;
}

void design_data_scanner::append_collected(std::string &line)
{
    trim_collected_line(line);
    if (is_heading_like(line))
        last_heading_like_ = line;
    if (scan_.item_number != 0) {
        page_ += line;
        page_ += '\n';
    }
}

body_end design_data_scanner::collect_body()
{
    // The body is read into the history's first slot.
    std::string &line = history_[0];
    while (!report_.at_end()) {
        const file_offset line_start = report_.tell();
        if (!read(line))
            continue;
        if (starts_with_form_feed(line) && area_bulk_mode_ && scan_.item_number == 0) {
            area_bulk_mode_ = false;  // the area bulk report has ended
            return body_end::title_search;
        }
        if (area_bulk_mode_) {
            trim_trailing_blanks(line);
            if (scan_.component_text.empty()) {
                if (is_area_bulk_item_line(line)) {
                    scan_.component_text = area_bulk_item_total(line);
                    scan_.item_number = static_cast<unsigned>(area_bulk_item_number(line));
                    page_ += bulk_table_header;
                }
            } else if (!is_item_continuation_line(line)) {
                // The line that ends the item (the next item, or a page line) is where the next
                // call starts.
                report_.seek(line_start);
                return body_end::done;
            }
        }
        if (starts_with_form_feed(line)) {
            switch (follow_page_break(line)) {
            case page_break::page_over:
                return body_end::done;
            case page_break::failed:
                return body_end::failed;
            case page_break::passed_over:
                continue;
            case page_break::body_line:
                break;
            }
        }
        append_collected(line);
    }
    return body_end::report_end;
}

design_data_outcome design_data_scanner::run()
{
    reserve_scan_buffers(page_, initial_page_capacity, history_);
    return step_with_message(messages::out_of_memory_project_page, [&] { return scan(); });
}

design_data_outcome design_data_scanner::scan()
{
    bool done = false;
    for (; !done && !report_.at_end(); ++pass_) {
        if (kind_ == sheet_kind::area_bulk)
            kind_ = sheet_kind::none;
        if (!look_for_title())
            continue;
        if (!begin_page_text())
            break;
        switch (collect_body()) {
        case body_end::done:
            done = true;
            break;
        case body_end::failed:
            return design_data_outcome::failed;
        case body_end::title_search:
        case body_end::report_end:
            break;
        }
    }
    if (kind_ == sheet_kind::none && !area_bulk_mode_) {
        scan_.page_text = "1";
        return design_data_outcome::no_more_pages;
    }
    page_[0] = status_character(page_.size());
    scan_.page_text = std::move(page_);
    return scan_.page_text == "1" ? design_data_outcome::no_more_pages : design_data_outcome::page;
}

}  // namespace

design_data_outcome scan_next_design_data_page(line_reader &report, design_data_scan &scan)
{
    scan.item_number = 0;
    scan.component_text.clear();
    scan.page_text = "1";
    const design_data_outcome outcome = design_data_scanner(report, scan).run();
    return report.lost_place() ? design_data_outcome::place_lost : outcome;
}

}  // namespace rptlink

extern "C" RPTLINK_API char *RUVGetNextItemPageAndComp(const char *path, int *position, char *component_text,
                                                      unsigned int *item_number, int *page_kind)
{
    return rptlink::guarded(static_cast<char *>(nullptr), rptlink::messages::out_of_memory_text, [&]() -> char * {
        rptlink::line_reader report = rptlink::line_reader::open(path ? path : "");
        if (!report || !report.seek(position ? *position : 0))
            return nullptr;
        rptlink::design_data_scan scan;
        scan.page_kind = page_kind ? *page_kind : 0;
        const bool area_bulk_mode = rptlink::project_scanner.area_bulk_mode;
        const rptlink::design_data_outcome outcome = rptlink::scan_next_design_data_page(report, scan);
        const std::optional<int> next_position = rptlink::host_position(report.tell());
        if (!next_position || outcome == rptlink::design_data_outcome::place_lost) {
            // Beyond what the caller's position can hold, or the scan lost its place in the
            // report: as if the position could not be reached.
            rptlink::project_scanner.area_bulk_mode = area_bulk_mode;
            return nullptr;
        }
        char *text = outcome == rptlink::design_data_outcome::failed ? nullptr : rptlink::to_heap_text(scan.page_text);
        if (position)
            *position = *next_position;
        if (item_number)
            *item_number = scan.item_number;
        if (page_kind)
            *page_kind = scan.page_kind;
        // An area bulk item's total, from a 255-character line, fits the caller's buffer.
        if (component_text)
            rptlink::copy_to_caller_buffer(component_text, RPTLINK_DIRECT_TEXT_SIZE, scan.component_text);
        return text;
    });
}
