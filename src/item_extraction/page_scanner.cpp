// The page scanner walks an item report one item per call. It looks for a title line while
// keeping the last five lines read (the page header above a title carries the item number),
// then collects the sheet up to the next page, or, inside an area bulk report, one item line
// with its continuation lines.
#include "page_scanner.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "area_bulk_items.h"
#include "frame/export_guard.h"
#include "frame/heap_text.h"
#include "frame/host_positions.h"
#include "frame/messages.h"
#include "item_extraction/scanner_state.h"
#include "frame/report_files.h"
#include "frame/report_lines.h"
#include "report_format.h"
#include "rptlink/rptlink.h"
#include "sheet_kind.h"

namespace rptlink {

namespace {

constexpr std::size_t ring_size = 5;
// The page text has room for this much from the start (a longer sheet grows it).
constexpr std::size_t page_text_capacity = 12288;

// The figures a sheet's summary block carries.
struct cost_figures {
    std::string material;
    std::string direct_cost;
    bool summary_heading_seen = false;
    bool direct_cost_awaited = false;

    void clear() { material.clear(), direct_cost.clear(); }

    void examine(std::string_view line)
    {
        if (contains(line, material_heading_mark)) {
            summary_heading_seen = true;
        } else if (summary_heading_seen) {
            // The material figure stands between the line's first and second colon.
            if (std::size_t colon = line.find(':'); colon != std::string_view::npos) {
                std::string_view rest = line.substr(colon + 1);
                material = trimmed_blanks(rest.substr(0, rest.find(':')));
            }
            summary_heading_seen = false;
            direct_cost_awaited = true;
        } else if (direct_cost_awaited) {
            if (std::size_t at = line.find(installed_direct_cost); at != std::string_view::npos) {
                std::string_view figure = line.substr(at + installed_direct_cost.size());
                direct_cost = trimmed_blanks(figure.substr(0, figure.find(installed_mark)));
                direct_cost_awaited = false;
            } else if (std::size_t at = line.find(demolition_cost); at != std::string_view::npos) {
                direct_cost = trimmed_blanks(line.substr(at + demolition_cost.size()));
                direct_cost_awaited = false;
            }
        }
    }

    std::string direct_text() const
    {
        std::string text = direct_cost.empty() ? std::string(" ") : direct_cost;
        text += '\n';
        text += material;
        return text;
    }
};

class sheet_scanner {
public:
    sheet_scanner(line_reader &report, sheet_scan &scan) : report_(report), scan_(scan)
    {
        page_.reserve(page_text_capacity);
    }

    sheet_outcome run();

private:
    // The ring of the last five lines read while looking for a title: lines_back(0) is the line
    // of this pass, lines_back(2) the one read two passes earlier. A slot never filled is empty.
    std::string &lines_back(std::size_t back) { return ring_[(counter_ + ring_size - back) % ring_size]; }
    file_offset &offset_back(std::size_t back) { return ring_offsets_[(counter_ + ring_size - back) % ring_size]; }

    bool look_for_title();
    // An area bulk title is examined once: the next pass looks for a title again.
    void leave_area_bulk_title()
    {
        if (kind_ == sheet_kind::area_bulk)
            kind_ = sheet_kind::none;
    }
    void locate_first_sheet();
    void begin_sheet_text();
    // Collects lines into the sheet until the next page or the next area bulk item; an area
    // bulk page that ends without an item clears the flag, and the search for a title resumes.
    void collect_sheet();

    line_reader &report_;
    sheet_scan &scan_;
    bool &area_bulk_flag_ = item_scanner.area_bulk_flag;

    std::array<std::string, ring_size> ring_;
    std::array<file_offset, ring_size> ring_offsets_{};
    std::size_t counter_ = 0;
    sheet_kind kind_ = sheet_kind::none;
    cost_figures figures_;
    bool scan_done_ = false;
    std::string page_ = "1";
};

// Reads the next line into the ring while no title has been found; true when the pass is to
// go on to the sheet (or to locating it), false when it looks further.
bool sheet_scanner::look_for_title()
{
    if (area_bulk_flag_ || kind_ != sheet_kind::none)
        return true;
    std::string &line = lines_back(0);
    if (!report_.read_line(line, scanner_line_capacity))
        return true;  // the report ended without a further title
    trim_trailing_blanks(line);
    kind_ = title_sheet_kind(line);
    scan_.sheet_kind = kind_number(kind_);
    if (const std::optional<unsigned> number = item_number_above_title(kind_, lines_back(2)))
        scan_.item_number = *number;
    else if (kind_ == sheet_kind::area_bulk)
        area_bulk_flag_ = true;
    return kind_ != sheet_kind::none || area_bulk_flag_;
}

void sheet_scanner::locate_first_sheet()
{
    if (kind_ == sheet_kind::equipment || kind_ == sheet_kind::component) {
        // Where the page header four lines above the title starts, or the first line read.
        scan_.position = counter_ >= 4 ? offset_back(4) : ring_offsets_[0];
    } else if (kind_ == sheet_kind::none) {
        scan_.position = offset_back(0);  // the end of the report
    }
}

void sheet_scanner::begin_sheet_text() { page_ += sheet_heading(kind_, lines_back(4), lines_back(2), lines_back(0)); }

void sheet_scanner::collect_sheet()
{
    figures_.clear();
    // The sheet's lines are read into the ring's first slot. When an area bulk page ends without
    // an item and the title search resumes, that slot still holds the form-feed line as read,
    // and a title found within the next four passes may take its header line or item number
    // from it.
    std::string &line = ring_[0];
    while (!report_.at_end()) {
        const file_offset line_start = report_.tell();
        scan_.position = line_start;
        if (!report_.read_line(line, scanner_line_capacity))
            continue;
        if (starts_with_form_feed(line)) {
            if (area_bulk_flag_ && scan_.item_number == 0)
                area_bulk_flag_ = false;
            else
                scan_done_ = true;  // the next call starts at this page's form-feed line
            return;
        }
        trim_collected_line(line);
        if (area_bulk_flag_) {
            if (!figures_.direct_cost.empty() && !is_item_continuation_line(line)) {
                // The next area bulk item: the next call starts with it.
                scan_done_ = true;
                report_.seek(line_start);
                return;
            }
            if (figures_.direct_cost.empty() && is_area_bulk_item_line(line)) {
                figures_.direct_cost = area_bulk_item_total(line);
                scan_.item_number = static_cast<unsigned>(area_bulk_item_number(line));
                page_ += area_bulk_heading;
            }
        }
        // Lines above the first area bulk item of a page have no item yet and are left out.
        if (scan_.item_number != 0) {
            page_ += line;
            page_ += '\n';
        }
        figures_.examine(line);
    }
    // The report has ended. Its last line, when it lacks its line end, is in this sheet: the
    // next call starts at the end, not again at that line (it would find the same sheet).
    scan_.position = report_.tell();
}

sheet_outcome sheet_scanner::run()
{
    for (; !scan_done_ && !report_.at_end(); ++counter_) {
        if (scan_.locate) {
            area_bulk_flag_ = false;
            offset_back(0) = report_.tell();
        }
        leave_area_bulk_title();
        if (!look_for_title())
            continue;
        if (scan_.locate) {
            locate_first_sheet();
            scan_.page_text = "1";
            return sheet_outcome::located;
        }
        begin_sheet_text();
        if (kind_ == sheet_kind::none && !area_bulk_flag_)
            break;
        collect_sheet();
    }
    // An area bulk page without items whose form-feed line ends the report without its line end
    // ends the walk before the pass that would have left its title; with the line end that pass
    // meets the end of the report. Both end the same.
    if (!scan_done_ && !area_bulk_flag_)
        leave_area_bulk_title();
    if (scan_.locate) {
        // The report ended with a last line that lacks its line end, and no title: the end of
        // the report, as for the same last line with its line end, whose pass meets the end.
        scan_.position = report_.tell();
        scan_.page_text = "1";
        return sheet_outcome::located;
    }
    if (kind_ == sheet_kind::none && !area_bulk_flag_) {
        scan_.direct_text.clear();
        scan_.page_text = "1";
        return sheet_outcome::no_more_sheets;
    }
    scan_.direct_text = figures_.direct_text();
    page_[0] = status_character(page_.size());
    scan_.page_text = std::move(page_);
    // A report that ends inside an area bulk report without a further item leaves the status
    // character alone: the end mark, with the direct text of an empty sheet.
    return scan_.page_text == "1" ? sheet_outcome::no_more_sheets : sheet_outcome::sheet;
}

}  // namespace

sheet_outcome scan_next_sheet(line_reader &report, sheet_scan &scan)
{
    scan.locate = scan.locate && scan.position == 0;
    scan.item_number = 0;
    if (!report.seek(scan.position)) {
        m_printf(messages::cannot_seek_position);
        return sheet_outcome::failed;
    }
    const sheet_outcome outcome = sheet_scanner(report, scan).run();
    // A look-ahead that could not go back: the scan did not end where it should have.
    if (report.lost_place()) {
        m_printf(messages::cannot_seek_position);
        return sheet_outcome::failed;
    }
    return outcome;
}

std::size_t find_summary_block(std::string_view sheet_text)
{
    return sheet_text.find(summary_heading_after_line_end);
}

}  // namespace rptlink

extern "C" RPTLINK_API char *Get_ItemPage_and_Direct_many(const char *report_path, char *direct_text, int *position,
                                                         unsigned int *item_number, int locate, int *sheet_kind)
{
    if (item_number)
        *item_number = 0;
    return rptlink::guarded(static_cast<char *>(nullptr), rptlink::messages::out_of_memory_text, [&]() -> char * {
        rptlink::line_reader report = rptlink::open_report(report_path);
        if (!report)
            return nullptr;
        rptlink::sheet_scan scan;
        scan.position = position ? *position : 0;
        scan.locate = locate != 0;
        scan.sheet_kind = sheet_kind ? *sheet_kind : 0;
        const bool area_bulk_flag = rptlink::item_scanner.area_bulk_flag;
        const rptlink::sheet_outcome outcome = rptlink::scan_next_sheet(report, scan);
        if (outcome == rptlink::sheet_outcome::failed)
            return nullptr;
        const std::optional<int> next_position = rptlink::host_position(scan.position);
        if (!next_position) {
            // Beyond what the caller's position can hold: as if the start could not be reached.
            rptlink::item_scanner.area_bulk_flag = area_bulk_flag;
            m_printf(rptlink::messages::cannot_seek_position);
            return nullptr;
        }
        char *text = rptlink::to_heap_text(scan.page_text);
        if (position)
            *position = *next_position;
        if (item_number)
            *item_number = scan.item_number;
        if (sheet_kind)
            *sheet_kind = scan.sheet_kind;
        // Figures from 255-character lines fit the caller's buffer.
        if (direct_text && outcome != rptlink::sheet_outcome::located)
            rptlink::copy_to_caller_buffer(direct_text, RPTLINK_DIRECT_TEXT_SIZE, scan.direct_text);
        return text;
    });
}

extern "C" RPTLINK_API char *rux_seperate_item_maxi(char *page_text)
{
    if (!page_text)
        return nullptr;
    // The sheet ends with the line before the heading; the summary block starts at it.
    std::size_t line_end = rptlink::find_summary_block(page_text);
    if (line_end == std::string_view::npos)
        return nullptr;
    page_text[line_end] = '\0';
    return page_text + line_end + 1;
}

extern "C" RPTLINK_API void ruxext_free_item_page(char *page_text) { std::free(page_text); }
