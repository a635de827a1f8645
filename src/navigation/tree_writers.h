// The writers that walk the topic tree: for every chapter, section and report group sub-entry
// one entry line in the document's navigation tree and one block (start marker, content, end
// marker) in the scratch file, and a node of the caller's navigation tree when one is asked for.
// Each topic's content comes from the content copier (topic_content.h).
#ifndef RPTLINK_NAVIGATION_TREE_WRITERS_H
#define RPTLINK_NAVIGATION_TREE_WRITERS_H

#include <string_view>

#include "navigation_walk.h"

namespace rptlink {

// The tree's chapters, each with its sections; a chapter's block holds its sections' blocks, so
// that extracting a chapter gives all of it.
void write_nav_chapters(navigation_walk &walk, rl_list topic_tree, const nav_place &root);

// The sections of one chapter. In the report group chapter a section whose data is a group pair
// list is a report group: its entry's link is disabled ("<!" opens the tag that holds its
// target), its sub-entries follow it, and its block holds theirs. Every other section, there as
// in any chapter, is a topic, whatever its title says.
void write_nav_sections(navigation_walk &walk, rl_list chapter_list, const nav_place &chapter, bool report_groups);

// The sub-entries of one report group; their anchor names end with "_" and the section's.
void write_nav_subentries(navigation_walk &walk, rl_list group_pair_list, const nav_place &section,
                          std::string_view section_anchor);

}  // namespace rptlink

#endif
