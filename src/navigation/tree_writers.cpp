#include "tree_writers.h"

#include <string>

#include "frame/anchor_names.h"
#include "frame/list_entries.h"
#include "frame/report_lines.h"
#include "project_report/topic_tree.h"
#include "topic_content.h"

namespace rptlink {

namespace format = navigation_format;

namespace {

// A report group only gathers its sub-entries: the tag of its entry's target is disabled ("<!"),
// so that the entry leads nowhere.
std::string section_entry_line(const std::string &sub1, const std::string &title, const std::string &anchor,
                               bool disable_link)
{
    std::string line = sub1;
    substitute_placeholder_all(line, format::sub1_mark, title);
    // The search runs after the title is filled in, so the offset fits the final text; a line
    // without the token is returned with its link untouched.
    const std::size_t target = line.find(format::target_name_token);
    if (target == std::string::npos)
        return line;
    std::string before = line.substr(0, target);
    if (disable_link) {
        // The nearest tag opening before the target is the one that holds it. The mark goes
        // directly after that character, and earlier tags in the line stay active.
        if (const std::size_t tag = before.rfind('<'); tag != std::string::npos)
            before.insert(tag + 1, "!");
    }
    return before + anchor + line.substr(target + format::target_name_token.size());
}

}  // namespace

void write_nav_chapters(navigation_walk &walk, rl_list topic_tree, const nav_place &root)
{
    const nav_template_pieces &pieces = walk.pieces;
    walk.document.write(pieces.h1_start);
    const int chapters = list2_length(topic_tree);
    for (int i = 0; i < chapters; ++i) {
        const list_entry chapter = entry_of(topic_tree, i);
        const std::string anchor = anchor_base(chapter.text);
        const nav_place place = add_nav_node(root, chapter.text);
        const bool report_groups = contains(chapter.text, format::report_group_chapter_mark);
        std::string entry = pieces.header1;
        substitute_placeholder_all(entry, format::header1_mark, chapter.text);
        substitute_placeholder(entry, format::target_name_token, chapter.text);  // the title, blanks kept
        walk.document.write(entry);
        write_block_marker(walk.scratch, pieces.topic_start, anchor);
        write_nav_sections(walk, chapter.data, place, report_groups);
        // Closes the piece that write_nav_sections opened; a chapter without sections still gets
        // both, keeping the tree balanced.
        walk.document.write(pieces.s1_end);
        write_block_marker(walk.scratch, pieces.topic_end, anchor);
        walk.scratch.write("\n");
    }
}

void write_nav_sections(navigation_walk &walk, rl_list chapter_list, const nav_place &chapter, bool report_groups)
{
    const nav_template_pieces &pieces = walk.pieces;
    walk.document.write(pieces.s1_start);
    const int sections = list2_length(chapter_list);
    for (int i = 0; i < sections; ++i) {
        const list_entry section = entry_of(chapter_list, i);
        const nav_place place = add_nav_node(chapter, section.text);
        const std::string anchor = anchor_base(section.text);
        // The data tells a report group from a topic: a title may hold any words.
        const bool report_group = report_groups && is_group_pair_list(section.data);
        walk.document.write(section_entry_line(pieces.sub1, section.text, anchor, report_group));
        write_block_marker(walk.scratch, pieces.topic_start, anchor);
        if (report_group) {
            write_nav_subentries(walk, section.data, place, anchor);
            walk.document.write(pieces.s2_end);
        } else {
            write_topic_content(walk, section.data, place, std::nullopt);
        }
        write_block_marker(walk.scratch, pieces.topic_end, anchor);
    }
}

void write_nav_subentries(navigation_walk &walk, rl_list group_pair_list, const nav_place &section,
                          std::string_view section_anchor)
{
    const nav_template_pieces &pieces = walk.pieces;
    walk.document.write(pieces.s2_start);
    const int subentries = list2_length(group_pair_list);
    for (int i = 0; i < subentries; ++i) {
        const list_entry subentry = entry_of(group_pair_list, i);
        const nav_place place = add_nav_node(section, subentry.text);
        std::string anchor = anchor_base(subentry.text);
        // Sub-entries with the same title in different groups stay apart through the suffix: base
        // "A" under section "B" becomes "A_B".
        anchor += '_';
        anchor += section_anchor;
        std::string entry = pieces.sub2;
        substitute_placeholder_all(entry, format::sub2_mark, subentry.text);
        substitute_placeholder(entry, format::target_name_token, anchor);
        walk.document.write(entry);
        write_block_marker(walk.scratch, pieces.topic_start, anchor);
        // Passing the section's anchor lets the content's own anchor names take the same suffix as
        // the markers around it.
        write_topic_content(walk, subentry.data, place, section_anchor);
        write_block_marker(walk.scratch, pieces.topic_end, anchor);
    }
}

}  // namespace rptlink
