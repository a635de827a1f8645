// One topic's content in its block: the topic's heading line, then every report line between the
// topic's start and end offsets, unchanged and each once. In the detailed bulk listing, the
// design data sheets and the report groups' equipment lists the items the text describes are
// wrapped in item blocks of their own ("_BK_", "_DD_", "_MX_" and the item's anchor name), and
// their numbers go into the conversion's item-number lists for the links table.
#ifndef RPTLINK_NAVIGATION_TOPIC_CONTENT_H
#define RPTLINK_NAVIGATION_TOPIC_CONTENT_H

#include <optional>
#include <string_view>

#include "navigation_walk.h"

namespace rptlink {

// Writes the content of the topic record (title, start and end offsets in decimal, page count)
// into the scratch file; the node's place in the navigation tree receives the title and its
// anchor name. Under a report group (parent_anchor given) the anchor names of the topic and of
// its bulk and design data item blocks end with "_" and the parent's. A list that is no topic
// record (read_topic_record) gives no content at all.
void write_topic_content(navigation_walk &walk, rl_list topic_record, const nav_place &place,
                         std::optional<std::string_view> parent_anchor);

}  // namespace rptlink

#endif
