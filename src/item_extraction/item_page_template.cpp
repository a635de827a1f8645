/*
 * Turns the stored template into one item's page. The constructor keeps the template lines for
 * every page, and each item_piece opens its part file when it is made, so the file must exist by
 * then to count as present. write_page copies a line, fills its tokens, writes it and only then
 * streams in the pieces whose marks it holds. Presence decides which links and destinations are
 * filled, and inserting a piece uses it up.
 */
#include "item_page_template.h"

#include <cstdio>

#include "frame/placeholder.h"
#include "frame/report_lines.h"

namespace rptlink {

// The members are initialized in their declared order: the reader opens the stored path, then
// present_ records the result, which stays true after insert_into has dropped the reader.
item_piece::item_piece(std::string path)
    : path_(std::move(path)), reader_(line_reader::open(path_)), present_(static_cast<bool>(reader_))
{
}

void item_piece::insert_into(output_file &page)
{
    if (!reader_)
        return;
    std::string line;
    while (reader_.read_line(line, template_line_capacity))
        page.write(line);
    // Dropping the reader releases the part file before its removal, and makes a second call for
    // the same piece return at once.
    reader_ = line_reader(unique_file());
    std::remove(path_.c_str());
}

std::string_view sheet_caption(int sheet_kind)
{
    switch (sheet_kind) {
    case 1:
        return "Equipment Design Data";
    case 2:
        return "Component Design Data";
    case 3:
        return "Area Bulks Report";
    case 4:
        return "Bulks Design Data";
    default:
        return "Design Data";
    }
}

item_page_template::item_page_template(line_reader &source, item_page_anchors anchors) : anchors_(anchors)
{
    std::string line;
    while (source.read_line(line, template_line_capacity))
        lines_.push_back(line);
}

namespace {

std::string anchor_name(std::string_view prefix, std::string_view base)
{
    std::string name(prefix);
    name += base;
    return name;
}

// A link to a piece: the line goes when the piece is absent.
void fill_target(std::string &line, std::string_view token, bool present, const std::string &anchor)
{
    // Without this test an absent piece would blank every template line, not just the one linking
    // to it.
    if (!contains(line, token))
        return;
    if (present)
        substitute_placeholder(line, token, anchor);
    else
        line.clear();
}

// A piece's destination: an absent piece leaves the token in the line.
void fill_destination(std::string &line, std::string_view token, bool present, const std::string &anchor)
{
    if (present)
        substitute_placeholder(line, token, anchor);
}

}  // namespace

void item_page_template::write_page(output_file &page, const item_page_values &values,
                                    std::array<item_piece, 3> &pieces) const
{
    const std::string number = std::to_string(values.number);
    const std::string page_anchor = anchor_name(anchors_.page, values.anchor_base);
    const std::string summary_anchor = anchor_name(anchors_.summary, values.anchor_base);
    const std::string bulk_anchor = anchor_name(anchors_.bulk, values.anchor_base);
    const bool page_present = pieces[page_piece].present();
    const bool summary_present = pieces[summary_piece].present();
    const bool bulk_present = pieces[bulk_piece].present();

    std::string line;
    for (const std::string &template_line : lines_) {
        line = template_line;
        // One substitution per token, in this order.
        substitute_placeholder(line, "_ITEM_NAME_", values.name);
        substitute_placeholder(line, "_ITEM_NUM_", number);
        substitute_placeholder(line, "_TIME_", values.time);
        // A line cleared here holds no token or mark for the steps below and is written as empty
        // text.
        fill_target(line, "_TARGET_PAGE_", page_present, page_anchor);
        // This has to come before the marks are looked for: "_ITEM_PAGE_LINK_" begins with
        // "_ITEM_PAGE_", so a link token left in the line would pull the page piece in here.
        substitute_placeholder(line, "_ITEM_PAGE_LINK_", values.sheet_caption);
        fill_target(line, "_TARGET_MAXI_", summary_present, summary_anchor);
        substitute_placeholder(line, "_MAXI_BLOCK_LINK_", "Summary Information");
        fill_target(line, "_TARGET_BULK_", bulk_present, bulk_anchor);
        substitute_placeholder(line, "_BULK_LINK_", "Detailed Bulks");
        fill_destination(line, "_DEST_PAGE_", page_present, page_anchor);
        fill_destination(line, "_DEST_BULK_", bulk_present, bulk_anchor);
        fill_destination(line, "_DEST_MAXI_", summary_present, summary_anchor);
        page.write(line);
        // The insertion marks stay in the written line; each piece follows the first of them.
        if (contains(line, "_ITEM_PAGE_"))
            pieces[page_piece].insert_into(page);
        if (contains(line, "_ITEM_MAXI_"))
            pieces[summary_piece].insert_into(page);
        if (contains(line, "_ITEM_BULK_"))
            pieces[bulk_piece].insert_into(page);
    }
}

}  // namespace rptlink
