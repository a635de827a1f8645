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

// Appends lines to piece until the current line holds mark (that line included), each followed
// by added_line_end.
template <typename LineSource>
void append_through(LineSource &source, std::string &current, std::string &piece, std::string_view mark,
                    std::string_view added_line_end = {})
{
    while (!source.at_end() && !contains(current, mark))
        if (read_into(source, current)) {
            piece += current;
            piece += added_line_end;
        }
}

// What tells the lines of a links-table region apart, and what each of its lines after the
// first of the start and the row piece is followed by (nothing in the item-report template).
struct links_region_marks {
    std::string_view body_start;  // the last line of the start piece's head
    std::string_view table_end;   // the last line of the end piece
    std::string_view added_line_end;
};

inline constexpr links_region_marks item_report_links_region{links_body_start_mark, links_table_end_mark, ""};

// The three pieces a links-table region fills.
struct links_region_pieces {
    std::string &start;
    std::string &row;
    std::string &end;
};

// The links table region: from its start line (the current line) through the line holding the
// table's end mark. False when the template ends right after the body start line.
template <typename LineSource>
bool read_links_table(LineSource &source, std::string &current, const links_region_marks &marks,
                      links_region_pieces pieces)
{
    pieces.start = current;
    append_through(source, current, pieces.start, marks.body_start, marks.added_line_end);
    if (!read_into(source, current))
        return false;
    // The lines up to the first row belong to the start piece.
    while (!source.at_end() && !contains(current, row_start_mark)) {
        pieces.start += current;
        pieces.start += marks.added_line_end;
        read_into(source, current);
    }
    pieces.row = current;
    append_through(source, current, pieces.row, row_end_mark, marks.added_line_end);
    pieces.end.clear();
    append_through(source, current, pieces.end, marks.table_end, marks.added_line_end);
    return true;
}

// The final piece: the current line and every line after it, each followed by a line end. 0
// when reading stopped on a failed read, else 1.
template <typename LineSource>
int read_final_block(LineSource &source, std::string current, std::string &final_block)
{
    final_block = current + "\n";
    while (!source.at_end()) {
        if (!read_into(source, current))
            return 0;
        final_block += current;
        final_block += '\n';
    }
    return 1;
}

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
