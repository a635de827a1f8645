// Reading the regions of a document template that span several lines: the links table (its
// start piece, its row piece and its end piece) and the final piece. The item-report template and
// the navigation template mark their links tables with marks of their own; the row piece is the
// same in both.
#ifndef RPTLINK_DOCUMENT_COMMON_TEMPLATE_REGIONS_H
#define RPTLINK_DOCUMENT_COMMON_TEMPLATE_REGIONS_H

#include <string>
#include <string_view>

#include "document_format.h"
#include "frame/line_reader.h"
#include "frame/report_lines.h"

namespace rptlink::template_reading {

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
// first of the start and the row piece is followed by.
struct links_region_marks {
    std::string_view body_start;  // the last line of the start piece's head
    std::string_view table_end;   // the last line of the end piece
    std::string_view added_line_end;
};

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

}  // namespace rptlink::template_reading

#endif
