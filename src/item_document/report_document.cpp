// The item report as one HTML document. The report is read once, line by line; an anchor line
// made from the template's anchor pattern goes in front of every design data sheet title, area
// bulk item line, summary block heading and run of an item's bulk lines, and the item's number
// goes into the list of its anchor kind. The links table made from those lists comes first in
// the document, then the report text with its anchors, then the template's final piece.
#include <array>
#include <string>

#include "document_files.h"
#include "document_format.h"
#include "frame/anchor_names.h"
#include "frame/export_guard.h"
#include "frame/item_names.h"
#include "frame/paths.h"
#include "frame/placeholder.h"
#include "frame/process_state.h"
#include "frame/report_lines.h"
#include "item_extraction/item_codes.h"
#include "item_extraction/area_bulk_items.h"
#include "item_extraction/report_format.h"
#include "item_extraction/sheet_kind.h"
#include "item_index.h"
#include "rptlink/rptlink.h"
#include "template_pieces.h"
#include "working_list.h"

namespace rptlink {

namespace {

constexpr std::size_t ring_size = 5;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The links of one conversion: the item numbers that received an anchor of each kind.
struct link_lists {
    working_list data_sheet_items;
    working_list summary_items;
    working_list bulk_items;

    item_number_lists handles() const
    {
        return {summary_items.get(), data_sheet_items.get(), bulk_items.get()};
    }
};

// Scans the report's lines as read, their line ends included, and writes each to the body file
// after the anchor lines it gets.
class anchored_report_scan {
public:
    anchored_report_scan(output_file &body, const item_name_index &names, const std::string &dest_page,
                         link_lists &links)
        : body_(body), names_(names), dest_page_(dest_page), links_(links)
    {
    }

    void scan(line_reader &report)
    {
        std::string line;
        while (!report.at_end() && report.read_line(line, template_line_capacity))
            examine(line);
    }

private:
    void examine(const std::string &line);
    void take_item(int number)
    {
        item_number_ = number;
        item_name_ = names_.name(number);
    }
    void write_anchor(std::string_view prefix, rl_list list, uint64_t data_word);
    void look_for_bulk_run(std::string_view line);

    output_file &body_;
    const item_name_index &names_;
    const std::string &dest_page_;
    link_lists &links_;

    std::array<std::string, ring_size> ring_;
    std::size_t counter_ = 0;
    int item_number_ = 0;
    std::string item_name_;
    std::string last_bulk_code_;
    bool summary_pending_ = false;
    bool in_area_bulk_ = false;
    bool in_bulk_listing_ = false;
    bool page_break_seen_ = false;
};

void anchored_report_scan::write_anchor(std::string_view prefix, rl_list list, uint64_t data_word)
{
    list2_append_to_end(list, std::to_string(item_number_).c_str(), data_word);
    std::string anchor(prefix);
    anchor += anchor_base(item_name_);
    std::string line = dest_page_;
    substitute_placeholder(line, dest_page_token, anchor);
    body_.write(line);
}

void anchored_report_scan::examine(const std::string &line)
{
    ring_[counter_ % ring_size] = line;
    // The line read two lines before a title carries the item number.
    const std::string &two_lines_before = ring_[(counter_ + 3) % ring_size];
    const sheet_kind kind = title_sheet_kind(line);
    if (kind == sheet_kind::equipment)
        take_item(number_at(two_lines_before, 47));
    else if (kind == sheet_kind::component)
        take_item(number_at(two_lines_before, 42));
    else if (kind == sheet_kind::area_bulk)
        in_area_bulk_ = true;

    if (kind == sheet_kind::equipment || kind == sheet_kind::component) {
        write_anchor(design_data_prefix, links_.data_sheet_items.get(), static_cast<uint64_t>(kind_number(kind)));
        summary_pending_ = true;
    } else if (in_area_bulk_) {
        if (starts_with_form_feed(line))
            in_area_bulk_ = false;  // the line is still examined
        if (is_area_bulk_item_line(line)) {
            take_item(read_number(std::string_view(line).substr(6, 3)));
            write_anchor(design_data_prefix, links_.data_sheet_items.get(), kind_number(sheet_kind::area_bulk));
        }
    }

    if (summary_pending_ && contains(line, summary_heading_text)) {
        summary_pending_ = false;
        write_anchor(summary_prefix, links_.summary_items.get(), 0);
    }

    if (line.size() > bulk_listing_title_column && text_at(line, bulk_listing_title_column, bulk_listing_title))
        in_bulk_listing_ = true;

    if (in_bulk_listing_) {
        look_for_bulk_run(line);
        if (page_break_seen_) {
            page_break_seen_ = false;
            // The listing ends at a page whose form feed is not followed by its page header.
            if (!contains(line, listing_page_header_text))
                in_bulk_listing_ = false;
        }
        if (starts_with_form_feed(line))
            page_break_seen_ = true;
    }

    body_.write(line);
    ++counter_;
}

// A line whose bulk code (columns 12 to 18) differs from the last one taken starts a run of an
// item's bulk lines when the code belongs to the item its number names.
void anchored_report_scan::look_for_bulk_run(std::string_view line)
{
    if (line.size() <= 18 || !is_digit(line[18]))
        return;
    const std::string_view code = line.substr(12, 7);
    if (code == last_bulk_code_)
        return;
    const std::size_t first_digit = code.find_first_of("0123456789");
    take_item(read_number(code.substr(first_digit)));
    if (!is_item_bulk(item_name_, code))
        return;
    last_bulk_code_ = code;
    write_anchor(bulk_prefix, links_.bulk_items.get(), 0);
}

int convert_item_report(const char *report_path, const char *template_path, const char *html_path,
                        rl_list item_list, rl_list name_list, unsigned int odb_id)
{
    std::optional<document_files> files = document_files::open(report_path, template_path, html_path);
    if (!files)
        return 0;
    files->document.write(item_document_marker);
    files->document.write("\n");
    if (!files->write_head(file_name_of_path(report_path)))
        return 0;

    // The template is read again from its start for its pieces, and the report is scanned from
    // its start: a stream that cannot go back there fails the conversion.
    item_html_template_pieces &pieces = process_state.item_html_templates;
    if (!files->page_template.rewind())
        return 0;
    read_template_pieces(files->page_template, pieces);

    link_lists links;
    if (!files->report.rewind())
        return 0;
    {
        const item_name_index names(item_list);
        anchored_report_scan(files->body, names, pieces.dest_page, links).scan(files->report);
    }
    files->body.write("\n");

    item_index_inputs inputs;
    inputs.item_list = item_list;
    inputs.name_list = name_list;
    inputs.linked = links.handles();
    inputs.odb_id = odb_id;
    const std::string table = write_links_table({pieces.links_start, pieces.links_row, pieces.links_end}, inputs);
    return files->complete(table, pieces.final_block) ? 1 : 0;
}

}  // namespace

}  // namespace rptlink

extern "C" RPTLINK_API int rux_to_html(const char *report_path, const char *template_path, const char *html_path,
                                       rl_list item_list, rl_list name_list, unsigned int odb_id)
{
    return rptlink::guarded(0, [&] {
        return rptlink::convert_item_report(report_path, template_path, html_path, item_list, name_list, odb_id);
    });
}
