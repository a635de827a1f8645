// The item report as one HTML document. The report is read once, line by line; an anchor line
// made from the template's anchor pattern goes in front of every design data sheet title, area
// bulk item line, summary block heading and run of an item's bulk lines, and the item's number
// goes into the list of its anchor kind. The links table made from those lists comes first in
// the document, then the report text with its anchors, then the template's final piece.
#include <optional>
#include <string>

#include "document_common/document_files.h"
#include "item_document_format.h"
#include "frame/anchor_names.h"
#include "frame/export_guard.h"
#include "frame/item_names.h"
#include "frame/paths.h"
#include "frame/placeholder.h"
#include "item_document/item_document_state.h"
#include "frame/recent_lines.h"
#include "frame/report_lines.h"
#include "item_extraction/item_codes.h"
#include "item_extraction/area_bulk_items.h"
#include "item_extraction/report_format.h"
#include "item_extraction/sheet_kind.h"
#include "document_common/item_index.h"
#include "rptlink/rptlink.h"
#include "template_pieces.h"

namespace rptlink {

namespace {


bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The summary block's heading anywhere in the line: its 20 leading blanks before the rest. Where
// the rest stands, its first '*' stands a known distance on, and few lines hold a '*' at all.
bool holds_summary_heading(std::string_view line)
{
    constexpr std::size_t lead = summary_heading_text.find_first_not_of(' ');
    constexpr std::string_view rest = summary_heading_text.substr(lead);
    constexpr std::size_t star = rest.find('*');
    static_assert(star != std::string_view::npos);
    if (line.size() < summary_heading_text.size())
        return false;
    for (std::size_t at = line.find('*', lead + star); at != std::string_view::npos; at = line.find('*', at + 1))
        if (line.substr(at - star, rest.size()) == rest &&
            line.substr(at - star - lead, lead).find_first_not_of(' ') == std::string_view::npos)
            return true;
    return false;
}

// The detailed bulk listing's title at its column, its first character looked at first.
bool holds_bulk_listing_title(std::string_view line)
{
    return line.size() > bulk_listing_title_column && line[bulk_listing_title_column] == bulk_listing_title.front() &&
           text_at(line, bulk_listing_title_column, bulk_listing_title);
}

// The anchor line pattern cut at its first "_DEST_PAGE_", where each anchor's name goes.
struct anchor_pattern {
    explicit anchor_pattern(std::string_view line)
    {
        const std::size_t at = line.find(dest_page_token);
        has_token = at != std::string_view::npos;
        before = has_token ? line.substr(0, at) : line;
        after = has_token ? line.substr(at + dest_page_token.size()) : std::string_view();
    }
    bool has_token;
    std::string_view before, after;
};

// Scans the report's lines as read, their line ends included, and writes each to the body file
// after the anchor lines it gets.
class anchored_report_scan {
public:
    anchored_report_scan(output_file &body, const item_name_index &names, const std::string &dest_page,
                         linked_items &links)
        : body_(body), names_(names), pattern_(dest_page), links_(links)
    {
    }

    void scan(line_reader &report)
    {
        const auto take = [this](std::string_view line) {
            examine(line);
            recent_.push(line);
        };
        while (!report.at_end()) {
            // The lines that stand in the reader's block as read are taken one after the other
            // without a read between them, and go to the body in runs; a line that does not
            // stand there is read on its own.
            if (!report.read_pieces_in_block(template_line_capacity, take)) {
                std::string_view line;
                if (!report.read_piece(line, template_line_capacity))
                    break;
                take(line);
            }
            write_unwritten();
            recent_.keep_over_next_read(report, template_line_capacity);
        }
    }

private:
    void examine(std::string_view line);
    // The item taken again keeps its name and anchor name: a number names one item.
    void take_item(int number)
    {
        if (item_taken_ && number == item_number_)
            return;
        item_taken_ = true;
        item_number_ = number;
        item_name_ = names_.name(number);
        anchor_base_known_ = false;
    }
    void write_anchor(std::string_view prefix, linked_items::entries &list, uint64_t data_word);
    // The lines examined since the last write go to the body.
    void write_unwritten()
    {
        body_.write(unwritten_);
        unwritten_ = {};
    }
    void look_for_bulk_run(std::string_view line);

    output_file &body_;
    const item_name_index &names_;
    const anchor_pattern pattern_;
    linked_items &links_;

    // The two lines read before this one (empty before the report's first lines): the one two
    // lines before a title carries the item number.
    recent_lines recent_;
    bool item_taken_ = false;
    int item_number_ = 0;
    std::string item_name_;
    std::string anchor_base_;  // of the current item's name, once it is needed
    bool anchor_base_known_ = false;
    std::string last_bulk_code_;
    bool summary_pending_ = false;
    bool in_area_bulk_ = false;
    bool in_bulk_listing_ = false;
    bool page_break_seen_ = false;
    // The lines examined and not yet written: a run in the reader's block, written before every
    // read and before an anchor, so that a line examined follows the run where it stands.
    std::string_view unwritten_;
};

void anchored_report_scan::write_anchor(std::string_view prefix, linked_items::entries &list, uint64_t data_word)
{
    list.emplace_back(item_number_, data_word);
    if (!anchor_base_known_) {
        anchor_base_.clear();
        append_anchor_base(anchor_base_, item_name_);
        anchor_base_known_ = true;
    }
    write_unwritten();
    // The pattern with its first "_DEST_PAGE_" replaced by the anchor's name.
    body_.write(pattern_.before);
    if (pattern_.has_token) {
        body_.write(prefix);
        body_.write(anchor_base_);
        body_.write(pattern_.after);
    }
}

void anchored_report_scan::examine(std::string_view line)
{
    const sheet_kind kind = title_sheet_kind(line);
    if (kind == sheet_kind::equipment)
        take_item(number_at(recent_.two_before(), 47));
    else if (kind == sheet_kind::component)
        take_item(number_at(recent_.two_before(), 42));
    else if (kind == sheet_kind::area_bulk)
        in_area_bulk_ = true;

    if (kind == sheet_kind::equipment || kind == sheet_kind::component) {
        write_anchor(design_data_prefix, links_.data_sheet_items, static_cast<uint64_t>(kind_number(kind)));
        summary_pending_ = true;
    } else if (in_area_bulk_) {
        if (starts_with_form_feed(line))
            in_area_bulk_ = false;  // the line is still examined
        if (is_area_bulk_item_line(line)) {
            take_item(read_number(line.substr(6, 3)));
            write_anchor(design_data_prefix, links_.data_sheet_items, kind_number(sheet_kind::area_bulk));
        }
    }

    if (summary_pending_ && holds_summary_heading(line)) {
        summary_pending_ = false;
        write_anchor(summary_prefix, links_.summary_items, 0);
    }

    if (holds_bulk_listing_title(line))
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

    // The line joins the lines not yet written.
    unwritten_ = unwritten_.empty() ? line : std::string_view(unwritten_.data(), unwritten_.size() + line.size());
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
    write_anchor(bulk_prefix, links_.bulk_items, 0);
}

int convert_item_report(const char *report_path, const char *template_path, const char *html_path,
                        rl_list item_list, rl_list name_list, unsigned int odb_id)
{
    std::optional<document_files> files = document_files::open(report_path, template_path, html_path, body_file_stem);
    if (!files)
        return 0;
    files->document().write(item_document_marker);
    files->document().write("\n");
    if (!files->write_head(file_name_of_path(report_path)))
        return 0;

    // The template is read again from its start for its pieces, and the report is scanned from
    // its start: a stream that cannot go back there fails the conversion.
    item_html_template_pieces &pieces = *item_html_templates;
    if (!files->page_template.rewind())
        return 0;
    read_template_pieces(files->page_template, pieces);

    linked_items links;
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
    inputs.collected = &links;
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
