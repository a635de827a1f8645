/*
 * Cuts an open navigation template into the pieces that the document writers later fill in. One
 * forward pass reads line by line: each line taken by the main loop is first tested for
 * single-line marks, then for the start of the links table, then for the final mark. The table and
 * final block readers take further lines from the same source, so the order of regions in the
 * template matters.
 */
#include "navigation_template.h"

#include <string>
#include <string_view>

#include "frame/byte_order_mark.h"
#include "frame/report_lines.h"
#include "document_common/template_regions.h"
#include "navigation_format.h"

namespace rptlink {

namespace format = navigation_format;

namespace {

constexpr template_reading::links_region_marks navigation_links_region{format::design_body_start_mark,
                                                     format::design_table_end_mark, "\n"};

// The tests are independent, so a line with two marks from the table is stored whole under both,
// and a later line with the same mark replaces the earlier one.
void store_single_line_pieces(const std::string &line, nav_template_pieces &pieces)
{
    struct marked_piece {
        std::string_view mark;
        std::string nav_template_pieces::*piece;
    };
    static constexpr marked_piece single_line_pieces[] = {
        {format::h1_start_mark, &nav_template_pieces::h1_start},
        {format::header1_mark, &nav_template_pieces::header1},
        {format::s1_start_mark, &nav_template_pieces::s1_start},
        {format::sub1_mark, &nav_template_pieces::sub1},
        {format::s1_end_mark, &nav_template_pieces::s1_end},
        {format::s2_start_mark, &nav_template_pieces::s2_start},
        {format::sub2_mark, &nav_template_pieces::sub2},
        {format::s2_end_mark, &nav_template_pieces::s2_end},
        {format::h1_end_mark, &nav_template_pieces::h1_end},
        {format::leaf1_mark, &nav_template_pieces::leaf1},
    };
    for (const marked_piece &entry : single_line_pieces)
        if (contains(line, entry.mark))
            pieces.*entry.piece = line;
    if (!contains(line, format::topic_mark))
        return;
    // The first match wins: a line holding both "<!START" and "<!END" becomes only the start
    // marker.
    if (contains(line, format::topic_ref_mark))
        pieces.topic_ref = line;
    else if (contains(line, format::topic_start_mark))
        pieces.topic_start = line;
    else if (contains(line, format::topic_end_mark))
        pieces.topic_end = line;
}

}  // namespace

void read_nav_template(line_reader &source, nav_template_pieces &pieces)
{
    using namespace template_reading;
    std::string current;
    for (bool first = true; !source.at_end() && read_into(source, current); first = false) {
        // Must precede the mark tests, since pieces store the whole line and would carry the mark
        // into the document.
        if (first)
            drop_byte_order_mark(current);
        store_single_line_pieces(current, pieces);
        // The region's last line stays the current one: it may open the final piece too.
        if (contains(current, format::design_table_start_mark) &&
            !read_links_table(source, current, navigation_links_region,
                              {pieces.design_start, pieces.design_row, pieces.design_end}))
            return;  // the template ends right after the body start line
        if (contains(current, final_mark)) {
            read_final_block(source, current, pieces.final_block);
            // Nothing after the final mark is searched for single-line pieces, so they must stand
            // before it.
            return;
        }
    }
}

}  // namespace rptlink
