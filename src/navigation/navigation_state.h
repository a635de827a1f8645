// The navigation document's share of the library's process-wide state: the navigation
// template's pieces and the working lists of the conversion being written.
#ifndef RPTLINK_NAVIGATION_NAVIGATION_STATE_H
#define RPTLINK_NAVIGATION_NAVIGATION_STATE_H

#include <string>

#include "frame/process_wide.h"
#include "frame/siblings.h"

namespace rptlink {

// The pieces of the navigation template, read by every conversion before it writes. A template
// that lacks a piece leaves what an earlier read stored (empty at load).
struct nav_template_pieces {
    // One template line each, with its line end.
    std::string h1_start;     // opens the navigation tree
    std::string h1_end;       // closes it
    std::string header1;      // one chapter entry
    std::string s1_start;     // opens a chapter's section entries
    std::string sub1;         // one section entry
    std::string s1_end;       // closes a chapter's section entries
    std::string s2_start;     // opens a report group's sub-entries
    std::string sub2;         // one sub-entry
    std::string s2_end;       // closes a report group's sub-entries
    std::string leaf1;        // the heading line of a topic and of an item block
    std::string topic_ref;    // kept, never written
    std::string topic_start;  // the start marker line of a block
    std::string topic_end;    // the end marker line of a block
    // Several lines each.
    std::string design_start;  // the links table up to its first row
    std::string design_row;    // one row with its placeholders
    std::string design_end;    // the rest of the table; started empty each time a table is read
    std::string final_block;   // from the "_FINAL_" line to the template's end
};

struct navigation_state {
    nav_template_pieces nav_html_templates;
    // The item numbers (decimal texts) that received an item block in the document being
    // written: created for its tree walk, filled by the content copier, read by the links table
    // and deleted after it; 0 between conversions.
    rl_list data_sheet_items = 0;  // "_DD_" blocks; data word: the data-sheet kind 1 to 3
    rl_list summary_items = 0;     // "_MX_" blocks; data word 0
    rl_list bulk_items = 0;        // "_BK_" blocks; data word 0
};

inline constinit process_wide<navigation_state> navigation_writer;

}  // namespace rptlink

#endif
