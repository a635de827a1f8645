// The page scanner walks an item report one item per call. It looks for a title line while
// keeping the last five lines read (the page header above a title carries the item number),
// then collects the sheet up to the next page, or, inside an area bulk report, one item line
// with its continuation lines.
#include "page_scanner.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "frame/export_guard.h"
#include "frame/heap_text.h"
#include "frame/process_state.h"
#include "frame/report_lines.h"
#include "report_format.h"
#include "rptlink/rptlink.h"
#include "sheet_kind.h"
#include "frame/messages.h"

namespace rptlink {

namespace {

constexpr std::size_t ring_size = 5;
constexpr std::string_view nine_blanks = "         ";

bool is_area_bulk_item_line(std::string_view line)
{
    return line.size() > 117 && (line.substr(0, 6) == "  SD  " || line.substr(0, 6) == "  BLD ");
}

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
    sheet_scanner(line_reader &report, sheet_scan &scan) : report_(report), scan_(scan) {}

    std::string run();

private:
    std::string &slot(std::size_t pass_offset) { return ring_[(counter_ + pass_offset) % ring_size]; }
    bool look_for_title();
    void locate_first_sheet();
    void begin_sheet_text();
    // Collects lines into the sheet until the next page or the next area bulk item; an area
    // bulk page that ends without an item clears the flag, and the search for a title resumes.
    void collect_sheet();

    line_reader &report_;
    sheet_scan &scan_;
    bool &area_bulk_flag_ = process_state.area_bulk_flag;

    std::array<std::string, ring_size> ring_;
    std::array<file_offset, ring_size> ring_offsets_{};
    std::size_t counter_ = 0;
    int kind_ = no_sheet;
    cost_figures figures_;
    bool scan_done_ = false;
    std::string page_ = "1";
};

// Reads the next line into the ring while no title has been found; true when the pass is to
// go on to the sheet (or to locating it), false when it looks further.
bool sheet_scanner::look_for_title()
{
    if (area_bulk_flag_ || kind_ != no_sheet)
        return true;
    std::string &line = slot(0);
    if (!report_.read_line(line, scanner_line_capacity))
        return true;  // the report ended without a further title
    trim_trailing_blanks(line);
    kind_ = get_data_sheet_kind(line);
    scan_.sheet_kind = kind_;
    // The line read two passes earlier carries the item number.
    if (kind_ == equipment_sheet)
        scan_.item_number = static_cast<unsigned>(number_at(slot(3), 47));
    else if (kind_ == component_sheet)
        scan_.item_number = static_cast<unsigned>(number_at(slot(3), 42));
    else if (kind_ == area_bulk_report)
        area_bulk_flag_ = true;
    return kind_ != no_sheet || area_bulk_flag_;
}

void sheet_scanner::locate_first_sheet()
{
    if (kind_ == equipment_sheet || kind_ == component_sheet) {
        // Where the page header four lines above the title starts.
        scan_.position = static_cast<int>(counter_ >= 4 ? ring_offsets_[(counter_ + 1) % ring_size] : ring_offsets_[0]);
    } else if (kind_ == no_sheet) {
        scan_.position = static_cast<int>(ring_offsets_[counter_ % ring_size]);
    }
}

void sheet_scanner::begin_sheet_text()
{
    auto append_line = [this](std::string_view line, std::string_view after) {
        page_ += line;
        page_ += after;
    };
    switch (kind_) {
    case equipment_sheet:
        page_ += "\f\n\n";
        append_line(slot(1), "\n \n");
        append_line(slot(3), "\n \n");
        append_line(slot(0), "\n");
        break;
    case component_sheet:
        page_ += "\f\n\n";
        append_line(slot(3), "\n \n");
        append_line(slot(0), "\n");
        break;
    case bulk_material_sheet:
        page_ += "\f\n\n";
        append_line(slot(0), "\n");
        break;
    default:
        break;  // each area bulk item brings its own heading
    }
}

void sheet_scanner::collect_sheet()
{
    figures_.clear();
    std::string &line = ring_[0];
    while (!report_.at_end()) {
        file_offset line_start = report_.tell();
        scan_.position = static_cast<int>(line_start);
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
            if (!figures_.direct_cost.empty() && line.compare(0, nine_blanks.size(), nine_blanks) != 0) {
                // The next area bulk item: the next call starts with it.
                scan_done_ = true;
                report_.seek(line_start);
                return;
            }
            if (figures_.direct_cost.empty() && is_area_bulk_item_line(line)) {
                figures_.direct_cost = trimmed_blanks(std::string_view(line).substr(117));
                scan_.item_number = static_cast<unsigned>(read_number(std::string_view(line).substr(6, 3)));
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
    scan_.position = static_cast<int>(report_.tell());
}

std::string sheet_scanner::run()
{
    for (; !scan_done_ && !report_.at_end(); ++counter_) {
        if (scan_.locate) {
            area_bulk_flag_ = false;
            ring_offsets_[counter_ % ring_size] = report_.tell();
        }
        if (kind_ == area_bulk_report)
            kind_ = no_sheet;
        if (!look_for_title())
            continue;
        if (scan_.locate) {
            locate_first_sheet();
            return "1";
        }
        begin_sheet_text();
        if (kind_ == no_sheet && !area_bulk_flag_)
            break;
        collect_sheet();
    }
    if (kind_ == no_sheet && !area_bulk_flag_) {
        scan_.direct_text.clear();
        scan_.direct_text_set = true;
        return "1";
    }
    scan_.direct_text = figures_.direct_text();
    scan_.direct_text_set = true;
    page_[0] = status_character(page_.size());
    return std::move(page_);
}

}  // namespace

std::optional<std::string> scan_next_sheet(line_reader &report, sheet_scan &scan)
{
    scan.locate = scan.locate && scan.position == 0;
    scan.item_number = 0;
    scan.direct_text_set = false;
    if (!report.seek(scan.position)) {
        m_printf(rptlink::messages::cannot_seek_position);
        return std::nullopt;
    }
    const int start = scan.position;
    try {
        return sheet_scanner(report, scan).run();
    } catch (...) {
        scan.position = start;
        scan.item_number = 0;
        throw;
    }
}

std::optional<std::string> scan_next_sheet(const char *report_path, sheet_scan &scan)
{
    scan.item_number = 0;
    line_reader report = open_report(report_path);
    if (!report)
        return std::nullopt;
    return scan_next_sheet(report, scan);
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
        rptlink::sheet_scan scan;
        scan.position = position ? *position : 0;
        scan.locate = locate != 0;
        scan.sheet_kind = sheet_kind ? *sheet_kind : 0;
        std::optional<std::string> page = rptlink::scan_next_sheet(report_path, scan);
        if (!page)
            return nullptr;
        char *text = rptlink::to_heap_text(*page);
        if (!text) {
            m_printf(rptlink::messages::out_of_memory_text);
            return nullptr;
        }
        if (position)
            *position = scan.position;
        if (item_number)
            *item_number = scan.item_number;
        if (sheet_kind)
            *sheet_kind = scan.sheet_kind;
        if (direct_text && scan.direct_text_set) {
            // The caller's buffer holds 512 bytes; figures from 255-character lines fit.
            rptlink::copy_to_caller_buffer(direct_text, 512, scan.direct_text);
        }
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
