// The state the library keeps between calls, all of it in one place. It starts empty when
// the library is loaded and is never released. Because of it the library serves one call at a
// time.
#ifndef RPTLINK_FRAME_PROCESS_STATE_H
#define RPTLINK_FRAME_PROCESS_STATE_H

#include <string>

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
};

inline process_wide_state process_state;

}  // namespace rptlink

#endif
