// The pieces of the item-report HTML template: the anchor line patterns, the links table's
// start, row and end pieces and the final piece, kept between calls (item_html_templates).
#ifndef RPTLINK_ITEM_DOCUMENT_TEMPLATE_PIECES_H
#define RPTLINK_ITEM_DOCUMENT_TEMPLATE_PIECES_H

#include <string>

#include "document_common/template_regions.h"
#include "item_document_format.h"
#include "item_document_state.h"

namespace rptlink {

// Reads the template's pieces from a line source (read_line(line, capacity), at_end()) into
// pieces. Every piece the template holds replaces the stored one; the others stay. The result
// is 0 when reading stopped on a failed read inside the final piece, else 1.
template <typename LineSource>
int read_template_pieces(LineSource &source, item_html_template_pieces &pieces);

namespace template_reading {

inline constexpr links_region_marks item_report_links_region{links_body_start_mark, links_table_end_mark, ""};

// Every piece the template holds, read into pieces.
template <typename LineSource>
int read_pieces(LineSource &source, item_html_template_pieces &pieces)
{
    std::string current;
    while (!source.at_end()) {
        read_into(source, current);  // a failed read examines the last line once more
        if (contains(current, dest_page_token))
            pieces.dest_page = current;
        if (contains(current, dest_bulk_token))
            pieces.dest_bulk = current;
        if (contains(current, links_table_start_mark) &&
            !read_links_table(source, current, item_report_links_region,
                              {pieces.links_start, pieces.links_row, pieces.links_end}))
            continue;
        if (contains(current, final_mark))
            return read_final_block(source, current, pieces.final_block);
    }
    return 1;
}

}  // namespace template_reading

template <typename LineSource>
int read_template_pieces(LineSource &source, item_html_template_pieces &pieces)
{
    // The pieces are read into a copy and stored when the read is done: memory that runs out
    // halfway leaves the stored pieces as they were, not some of them cut short.
    item_html_template_pieces read = pieces;
    const int result = template_reading::read_pieces(source, read);
    pieces = std::move(read);
    return result;
}

}  // namespace rptlink

#endif
