// The navigation template: its marked lines cut into the pieces that the navigation document is
// made of (navigation_writer->nav_html_templates).
#ifndef RPTLINK_NAVIGATION_NAVIGATION_TEMPLATE_H
#define RPTLINK_NAVIGATION_NAVIGATION_TEMPLATE_H

#include "frame/line_reader.h"
#include "navigation/navigation_state.h"

namespace rptlink {

// Reads the template from its current position to its end. A line is stored in every
// single-line piece whose marker it holds (a "_TOPIC_" line in at most one of the reference, the
// start and the end marker); the links-table region from its "_DESIGN_TABLE_START_" line through
// its "_DESIGN_TABLE_END_" line fills the three table pieces, every line after the first of the
// start and the row piece followed by an added line end; the "_FINAL_" line and every line after
// it, each followed by a line end, make the final piece. Pieces the template lacks keep what
// they held.
void read_nav_template(line_reader &source, nav_template_pieces &pieces);

}  // namespace rptlink

#endif
