// The project report structure's share of the library's process-wide state: the section table
// of the last report loaded with the values the load keeps beside it, and the subtitle of the
// last report prepared.
#ifndef RPTLINK_PROJECT_REPORT_REPORT_STRUCTURE_H
#define RPTLINK_PROJECT_REPORT_REPORT_STRUCTURE_H

#include <string>

#include "frame/process_wide.h"
#include "section_table.h"

namespace rptlink {

struct report_structure_state {
    // Emptied at the start of every load and after a failed one; after a successful load it
    // stays until the next, and the topic tree and the navigation document are made from it.
    section_records section_table;
    // The report's file name from its first "." to the end (a "." in a directory is none of
    // it); the contents are read through a second stream opened by the base path and this suffix.
    std::string report_suffix;
    // 1 when the last report loaded has the contract structure heading, 0 when it has the
    // table of contents heading.
    int contract_layout = 0;
    // Which of the three equal bulk summary titles the next one is (0, 1 or 2). A new load
    // does not reset it.
    int bulk_summary_counter = 0;
    // The subtitle taken from the input statistics of the last project report prepared.
    std::string report_subtitle;
};

inline constinit process_wide<report_structure_state> report_structure;

}  // namespace rptlink

#endif
