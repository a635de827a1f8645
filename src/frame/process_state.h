// The state the library keeps between calls, all of it in one place. It starts empty when
// the library is loaded and is never released. Because of it the library serves one call at a
// time.
#ifndef RPTLINK_FRAME_PROCESS_STATE_H
#define RPTLINK_FRAME_PROCESS_STATE_H

#include <string>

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
    item_html_template_pieces item_html_templates;
};

inline process_wide_state process_state;

}  // namespace rptlink

#endif
