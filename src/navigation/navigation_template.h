// The navigation template: its marked lines cut into the pieces that the navigation document is
// made of (navigation_writer->nav_html_templates).
#ifndef RPTLINK_NAVIGATION_NAVIGATION_TEMPLATE_H
#define RPTLINK_NAVIGATION_NAVIGATION_TEMPLATE_H

#include "frame/line_reader.h"
#include "navigation/navigation_state.h"

namespace rptlink {

// Reads the pieces from the template's current position on (navigation_format.h names their
// marks). A piece the template lacks keeps what it held: the pieces live on from one conversion
// to the next (navigation_state.h).
void read_nav_template(line_reader &source, nav_template_pieces &pieces);

}  // namespace rptlink

#endif
