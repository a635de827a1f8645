// The state the library keeps between calls, all of it in one place. It starts empty when
// the library is loaded and is never released. Because of it the library serves one call at a
// time.
#ifndef RPTLINK_FRAME_PROCESS_STATE_H
#define RPTLINK_FRAME_PROCESS_STATE_H

#include <string>

#include "project_report/section_table.h"

namespace rptlink {

struct process_wide_state {
    // Set while the item report page scanner is inside an area bulk report; it keeps its value
    // from one call to the next and is not reset when another report is started.
    bool area_bulk_flag = false;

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
};

inline process_wide_state process_state;

}  // namespace rptlink

#endif
