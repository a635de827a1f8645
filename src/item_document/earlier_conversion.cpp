// The earlier form of the item report document. The page scanner and the bulk listing walker
// cut the report into its leading text, its item pages, the text up to the bulk listing, the
// bulk blocks and the rest; an anchor line ("ITEM<number>", "BULK<number>") goes in front of
// every item page and bulk block, and the links table gets one row per item page.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "document_common/document_files.h"
#include "item_document_format.h"
#include "frame/export_guard.h"
#include "frame/heap_text.h"
#include "frame/host_positions.h"
#include "frame/item_names.h"
#include "frame/paths.h"
#include "frame/placeholder.h"
#include "item_document/item_document_state.h"
#include "frame/report_files.h"
#include "host_streams.h"
#include "item_extraction/bulk_listing.h"
#include "item_extraction/page_scanner.h"
#include "document_common/placeholder_text.h"
#include "rptlink/rptlink.h"
#include "template_pieces.h"

namespace rptlink {

namespace {

constexpr std::size_t no_limit = std::numeric_limits<std::size_t>::max();

// The links row's placeholders, in the order they are filled.
enum page_row_token : std::size_t { target_page, item_page, target_bulk };
constexpr std::array<std::string_view, 3> page_row_tokens{target_page_token, item_page_token, "_TARGET_BULK_"};

// The most a row can grow by its three values: two anchor names and an item name of a 512-byte
// name buffer.
constexpr std::size_t largest_row_growth = 2 * 16 + 511;

std::string numbered_anchor(std::string_view prefix, unsigned int number)
{
    return std::string(prefix) + std::to_string(static_cast<int>(number));
}

std::string anchor_line(std::string_view pattern, std::string_view token, const std::string &anchor)
{
    std::string line(pattern);
    substitute_placeholder(line, token, anchor);
    return line;
}

// The links buffer a host hands in holds this many bytes (item count x 1024 + 2048).
std::size_t links_buffer_capacity(rl_list item_list)
{
    const int64_t items = std::max(list2_length(item_list), 0);
    return static_cast<std::size_t>(items * 1024 + 2048);
}

// The item pages, from the report's start: an anchor line and the page into the body, a row
// into the links. Rows stop before the links would reach `limit` bytes with the end piece.
template <typename Body>
int write_item_pages(const char *report_path, std::string &links, std::size_t limit, Body &body, file_offset &position,
                     std::string_view dest_line, rl_list item_list)
{
    if (position == 0)
        return 0;
    position = 0;
    const item_html_template_pieces &pieces = *item_html_templates;
    placeholder_text table(pieces.links_start, page_row_tokens);
    line_reader report = open_report(report_path);
    const item_name_index names(item_list);
    while (report) {
        sheet_scan scan;
        scan.position = position;
        const sheet_outcome outcome = scan_next_sheet(report, scan);
        if (outcome == sheet_outcome::failed)
            break;
        const file_offset before = position;
        position = scan.position;
        if (outcome != sheet_outcome::sheet)
            break;
        const std::string &page = scan.page_text;
        const std::string item = numbered_anchor(item_page_anchor, scan.item_number);
        if (limit == no_limit ||
            table.text().size() + pieces.links_row.size() + largest_row_growth + pieces.links_end.size() < limit) {
            table.append(pieces.links_row);
            table.substitute(target_page, item);
            table.substitute(item_page, names.name(static_cast<int>(scan.item_number)));
            table.substitute(target_bulk, numbered_anchor(bulk_block_anchor, scan.item_number));
        }
        body.write(anchor_line(dest_line, dest_page_token, item));
        body.write(std::string_view(page).substr(1));
        body.write("\n");
        if (scan.position <= before)
            break;  // a scan that does not move on would give this page again and again
    }
    links = table.release();
    links += pieces.links_end;
    return 1;
}

// Collects one item's bulk lines.
class bulk_text final : public bulk_sink {
public:
    bool begin_item(unsigned) override { return true; }
    void take(std::string_view text) override { text_ += text; }
    const std::string &text() const { return text_; }

private:
    std::string text_;
};

// The bulk blocks of the listing: an anchor line and the block into the body for each.
template <typename Body>
int write_bulk_blocks(const char *report_path, Body &body, file_offset &position, std::string_view dest_line,
                      rl_list item_list)
{
    if (position == 0)
        return 0;
    position = 0;
    line_reader report = open_report(report_path);
    const item_name_index names(item_list);
    while (report) {
        bulk_walk walk;
        walk.position = position;
        bulk_text block;
        const bulk_outcome outcome = walk_next_item_bulks(report, walk, names, block);
        if (outcome == bulk_outcome::failed)
            break;
        const file_offset before = position;
        position = walk.position;
        if (outcome != bulk_outcome::item)
            break;
        body.write(anchor_line(dest_line, dest_bulk_token, numbered_anchor(bulk_block_anchor, walk.item_number)));
        body.write(block.text());
        body.write("\n");
        if (walk.position <= before)
            break;
    }
    return 1;
}

// Copies the report's bytes from `from` up to `to` into the body file, "\r\n" written as the
// line end it stands for. False when the report cannot be opened, reached at `from` or read up
// to `to`: the document would lack that text.
bool copy_report_bytes(const char *report_path, file_offset from, file_offset to, output_file &body)
{
    if (to <= from)
        return true;
    unique_file report = open_for_reading(report_path);
    if (!report || !seek_offset(report.get(), from))
        return false;
    std::string block(512, '\0');
    bool carriage_return = false;  // the last block ended with "\r"
    file_offset left = to - from;
    while (left > 0) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<file_offset>(left, 512));
        const std::size_t got = std::fread(block.data(), 1, wanted, report.get());
        if (got == 0)
            break;
        left -= static_cast<file_offset>(got);
        std::string text;
        text.reserve(got + 1);
        for (std::size_t i = 0; i < got; ++i) {
            const char c = block[i];
            if (carriage_return && c != '\n')
                text.push_back('\r');
            carriage_return = c == '\r';
            if (!carriage_return)
                text.push_back(c);
        }
        body.write(text);
    }
    if (carriage_return)
        body.write("\r");
    return left == 0;
}

file_offset locate_first_sheet(const char *report_path)
{
    sheet_scan scan;
    scan.locate = true;
    line_reader report = open_report(report_path);
    if (!report || scan_next_sheet(report, scan) == sheet_outcome::failed)
        return 0;
    return scan.position;
}

file_offset locate_bulk_listing(const char *report_path, rl_list item_list)
{
    line_reader report = open_report(report_path);
    if (!report)
        return 0;
    bulk_walk walk;
    walk.locate = true;
    bulk_text ignored;
    const item_name_index names(item_list);
    if (walk_next_item_bulks(report, walk, names, ignored) == bulk_outcome::failed)
        return 0;
    return walk.position;
}

int convert_item_report_earlier(const char *report_path, const char *template_path, const char *html_path,
                                rl_list item_list)
{
    std::optional<document_files> files = document_files::open(report_path, template_path, html_path, body_file_stem);
    if (!files)
        return 0;
    if (!files->write_head(file_name_of_path(report_path)))
        return 0;
    const item_html_template_pieces &pieces = *item_html_templates;
    if (!files->page_template.rewind())
        return 0;
    read_template_pieces(files->page_template, *item_html_templates);

    // The scanners tell the user when they cannot read the report, and the parts they did not
    // reach are left out, as the anchor exports leave them. The stretches between the parts are
    // the report's own text: a stretch that cannot be copied fails the conversion.
    std::string links;
    const file_offset pages_start = locate_first_sheet(report_path);
    file_offset listing_end = locate_bulk_listing(report_path, item_list);
    // A report without an item sheet has its first sheet located at its end: its leading text
    // stops at the listing, and the text after it follows the listing, so that no part of the
    // report is written twice.
    const file_offset leading_end = listing_end > 0 ? std::min(pages_start, listing_end) : pages_start;
    if (!copy_report_bytes(report_path, 0, leading_end, files->body))
        return 0;
    files->body.write("\n");
    file_offset pages_end = leading_end;
    write_item_pages(report_path, links, no_limit, files->body, pages_end, pieces.dest_page, item_list);
    if (pages_end == 0)
        pages_end = leading_end;  // no item page: the text goes on where the leading text ended

    if (!copy_report_bytes(report_path, pages_end, listing_end, files->body))
        return 0;
    files->body.write("\n");
    write_bulk_blocks(report_path, files->body, listing_end, pieces.dest_bulk, item_list);

    if (!files->report.seek(listing_end))
        return 0;
    files->report.copy_rest_to(files->body, template_line_capacity);
    files->body.write("\n");

    return files->complete(links, pieces.final_block) ? 1 : 0;
}

}  // namespace

}  // namespace rptlink

// C++ linkage: the exported name carries the parameter types. The void pointer's value is the
// item list's handle.
RPTLINK_API int rux_to_html_old(char *report_path, char *template_path, char *html_path, void *item_list)
{
    return rptlink::guarded(0, [&] {
        return rptlink::convert_item_report_earlier(report_path, template_path, html_path,
                                                    static_cast<rl_list>(reinterpret_cast<uintptr_t>(item_list)));
    });
}

extern "C" RPTLINK_API int RUX_Create_HTML_ItemPage(const char *report_path, char *links_buffer, FILE *body_file,
                                                    int *position, const char *dest_line, rl_list item_list)
{
    return rptlink::guarded(0, [&] {
        if (!position || *position == 0)
            return 0;
        const rptlink::host_runtime runtime = rptlink::host_runtime::of_host();
        if (!body_file || !runtime.usable())
            return 0;  // the stream is left alone rather than written with the wrong functions
        rptlink::host_stream_writer body(runtime, body_file);
        const std::size_t capacity = rptlink::links_buffer_capacity(item_list);
        std::string links;
        rptlink::file_offset at = *position;
        const int result = rptlink::write_item_pages(report_path, links, capacity, body, at,
                                                     dest_line ? dest_line : "", item_list);
        rptlink::copy_to_caller_buffer(links_buffer, capacity, links);
        return rptlink::hand_back_position(at, *position) ? result : 0;
    });
}

extern "C" RPTLINK_API int RUX_Create_HTML_Bulks(const char *report_path, FILE *body_file, int *position,
                                                 const char *dest_line, rl_list item_list)
{
    return rptlink::guarded(0, [&] {
        if (!position || *position == 0)
            return 0;
        const rptlink::host_runtime runtime = rptlink::host_runtime::of_host();
        if (!body_file || !runtime.usable())
            return 0;
        rptlink::host_stream_writer body(runtime, body_file);
        rptlink::file_offset at = *position;
        const int result = rptlink::write_bulk_blocks(report_path, body, at, dest_line ? dest_line : "", item_list);
        return rptlink::hand_back_position(at, *position) ? result : 0;
    });
}
