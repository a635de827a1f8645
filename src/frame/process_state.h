// The state the library keeps between calls, all of it in one place. It starts empty when
// the library is loaded and is never released. Because of it the library serves one call at a
// time.
#ifndef RPTLINK_FRAME_PROCESS_STATE_H
#define RPTLINK_FRAME_PROCESS_STATE_H

#include <string>

#include "frame/siblings.h"
#include "project_report/section_table.h"

namespace rptlink {

// The pieces of the item-report HTML template, read by ruxhtml_get_templates. A template that
// lacks a piece leaves what an earlier read stored (empty at load).
struct item_html_template_pieces {
    std::string dest_page;    // the anchor line pattern ("_DEST_PAGE_")
    std::string dest_bulk;    // the earlier conversion's bulk anchor pattern ("_DEST_BULK_")
    std::string links_start;  // links table: start piece
    std::string links_row;    // links table: one row with its placeholders
    std::string links_end;    // links table: end piece
    std::string final_block;  // from the "_FINAL_" line to the template's end
};

// The pieces of the navigation template, read by every navigation document conversion. A
// template that lacks a piece leaves what an earlier read stored (empty at load).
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

struct process_wide_state {
    // Set while the item report page scanner is inside an area bulk report; it keeps its value
    // from one call to the next and is not reset when another report is started.
    bool area_bulk_flag = false;

    // The item-report HTML template's pieces, kept from one conversion to the next.
    item_html_template_pieces item_html_templates;

    // ---- Project report structure -------------------------------------------------------
    // The section table of the last project report loaded. Emptied at the start of every load
    // and after a failed one; after a successful load it stays until the next, and the topic
    // tree and the navigation document are made from it.
    section_records section_table;
    // The report path's text from its first "." (directories included) to the end; the
    // contents are read through a second stream opened by the base path and this suffix.
    std::string report_suffix;
    // 1 when the last report loaded has the contract structure heading, 0 when it has the
    // table of contents heading.
    int contract_layout = 0;
    // Which of the three equal bulk summary titles the next one is (0, 1 or 2). A new load
    // does not reset it.
    int bulk_summary_counter = 0;
    // The subtitle taken from the input statistics of the last project report prepared.
    std::string report_subtitle;
    // ---- end of project report structure ------------------------------------------------

    // ---- Project report item pages -------------------------------------------------------
    // Set while the project report's design data scanner is inside an area bulk report, so that
    // the next call goes on with the next area bulk item without looking for a title. It is
    // cleared only by a page that begins before an item was taken in a call; a host that stops
    // reading inside an area bulk report leaves it set for the next report it reads.
    bool area_bulk_mode = false;
    // ---- end of project report item pages ------------------------------------------------

    // ---- Navigation document ------------------------------------------------------------
    // The navigation template's pieces, refilled by every conversion before it writes.
    nav_template_pieces nav_html_templates;
    // The item numbers (decimal texts) that received an item block in the navigation document
    // being written: created for its tree walk, filled by the content copier, read by the links
    // table and deleted after it; 0 between conversions.
    rl_list data_sheet_items = 0;  // "_DD_" blocks; data word: the data-sheet kind 1 to 3
    rl_list summary_items = 0;     // "_MX_" blocks; data word 0
    rl_list bulk_items = 0;        // "_BK_" blocks; data word 0
    // ---- end of navigation document -----------------------------------------------------
};

inline process_wide_state process_state;

}  // namespace rptlink

#endif
