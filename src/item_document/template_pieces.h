// The pieces of the item-report HTML template: the anchor line patterns, the links table's
// start, row and end pieces and the final piece, kept between calls (process_state).
#ifndef RPTLINK_ITEM_DOCUMENT_TEMPLATE_PIECES_H
#define RPTLINK_ITEM_DOCUMENT_TEMPLATE_PIECES_H

#include <string>

#include "document_format.h"
#include "frame/line_reader.h"
#include "frame/process_state.h"
#include "frame/report_lines.h"

namespace rptlink {

// Reads the template's pieces from a line source (read_line(line, capacity), at_end()) into
// pieces. Every piece the template holds replaces the stored one; the others stay. The result
// is 0 when reading stopped on a failed read inside the final piece, else 1.
template <typename LineSource>
int read_template_pieces(LineSource &source, item_html_template_pieces &pieces);

namespace template_reading {

// A read whose failure leaves the current line as it was, so that it is examined again.
template <typename LineSource>
bool read_into(LineSource &source, std::string &current)
{
    std::string next;
    if (!source.read_line(next, template_line_capacity))
        return false;
    current = std::move(next);
    return true;
}

// Appends lines to piece until the current line holds mark (that line included).
template <typename LineSource>
void append_through(LineSource &source, std::string &current, std::string &piece, std::string_view mark)
{
    while (!source.at_end() && !contains(current, mark))
        if (read_into(source, current))
            piece += current;
}

// The links table region: from the "_LINKS_TABLE_START_" line through the "_LINKS_TABLE_END_"
// line. False when the template ends right after the "_LINKS_BODY_START_" line.
template <typename LineSource>
bool read_links_table(LineSource &source, std::string &current, item_html_template_pieces &pieces)
{
    pieces.links_start = current;
    append_through(source, current, pieces.links_start, links_body_start_mark);
    if (!read_into(source, current))
        return false;
    // The lines up to the first row belong to the start piece.
    while (!source.at_end() && !contains(current, row_start_mark)) {
        pieces.links_start += current;
        read_into(source, current);
    }
    pieces.links_row = current;
    append_through(source, current, pieces.links_row, row_end_mark);
    pieces.links_end.clear();
    append_through(source, current, pieces.links_end, links_table_end_mark);
    return true;
}

}  // namespace template_reading

namespace template_reading {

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
        if (contains(current, links_table_start_mark) && !read_links_table(source, current, pieces))
            continue;
        if (contains(current, final_mark)) {
            pieces.final_block = current + "\n";
            while (!source.at_end()) {
                if (!read_into(source, current))
                    return 0;
                pieces.final_block += current;
                pieces.final_block += '\n';
            }
            return 1;
        }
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
