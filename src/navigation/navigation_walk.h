// What the writers of one navigation document share while they walk the topic tree: the report
// they copy topics from, the document that receives the navigation tree, the scratch file that
// receives the blocks, the item names and the template's pieces. The item-number lists they fill
// are the process-wide ones of the conversion (navigation_writer).
#ifndef RPTLINK_NAVIGATION_NAVIGATION_WALK_H
#define RPTLINK_NAVIGATION_NAVIGATION_WALK_H

#include <optional>
#include <string>
#include <string_view>

#include "frame/files.h"
#include "frame/item_names.h"
#include "frame/line_reader.h"
#include "frame/placeholder.h"
#include "navigation/navigation_state.h"
#include "navigation_format.h"

namespace rptlink {

struct navigation_walk {
    line_reader &report;
    output_file &document;
    output_file &scratch;
    const item_name_index &names;
    const nav_template_pieces &pieces;
};

// The list of the caller's navigation tree that a writer appends its node to; nothing when no
// tree is asked for.
using nav_place = std::optional<rl_list>;

// Appends (text, a new list) to the place's list and gives the new list as the node's place;
// nothing when no tree is built.
inline nav_place add_nav_node(const nav_place &place, const std::string &text)
{
    if (!place)
        return std::nullopt;
    const rl_list node = list2_create();
    list2_append_to_end(*place, text.c_str(), static_cast<uint64_t>(node));
    return node;
}

// Writes a block's start or end marker piece with its first "_TOPIC_" replaced by the anchor name.
inline void write_block_marker(output_file &out, std::string_view piece, std::string_view anchor)
{
    constexpr std::string_view mark = navigation_format::topic_mark;
    const std::size_t at = mark.empty() ? std::string_view::npos : piece.find(mark);
    if (at == std::string_view::npos) {
        out.write(piece);
        return;
    }
    out.write(piece.substr(0, at));
    out.write(anchor);
    out.write(piece.substr(at + mark.size()));
}

// The heading piece in line: every "_LEAF1_" replaced by the title, then the first "_DEST_" by
// the anchor name.
inline void fill_heading(std::string &line, std::string_view leaf1, std::string_view title, std::string_view anchor)
{
    line.assign(leaf1);
    substitute_placeholder_all(line, navigation_format::leaf1_mark, title);
    substitute_placeholder(line, navigation_format::dest_token, anchor);
}

inline std::string filled_heading(std::string_view leaf1, std::string_view title, std::string_view anchor)
{
    std::string line;
    fill_heading(line, leaf1, title, anchor);
    return line;
}

}  // namespace rptlink

#endif
