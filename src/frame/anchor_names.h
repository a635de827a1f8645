// Anchor names: item names and titles with blanks turned into "_" and "#" into "$".
#ifndef RPTLINK_FRAME_ANCHOR_NAMES_H
#define RPTLINK_FRAME_ANCHOR_NAMES_H

#include <string>
#include <string_view>

namespace rptlink {

std::string anchor_base(std::string_view text);
// Appends the anchor name of text to out.
void append_anchor_base(std::string &out, std::string_view text);

}  // namespace rptlink

#endif
