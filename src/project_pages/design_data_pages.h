// The project report's design data scanner: the next design data page (with the pages that
// continue it) or the next item of an area bulk report, per call, from an open report.
#ifndef RPTLINK_PROJECT_PAGES_DESIGN_DATA_PAGES_H
#define RPTLINK_PROJECT_PAGES_DESIGN_DATA_PAGES_H

#include <string>

#include "frame/line_reader.h"

namespace rptlink {

struct design_data_scan {
    unsigned item_number = 0;    // out: 0 when none was read
    int page_kind = 0;           // out: the kind of the last line examined for a title; unchanged
                                 // when the call goes on inside an area bulk report
    std::string component_text;  // out: an area bulk item's total (from column 117), else empty
    std::string page_text;       // out: status character first; "1" when nothing more was found
};

enum class design_data_outcome {
    page,           // page_text holds the next design data page or area bulk item
    no_more_pages,  // the end mark
    failed,         // the report ended within the three lines after a page line (message shown)
    place_lost,     // the scan could not go back after looking ahead: nothing is handed out
};

// Scans from the reader's position on and leaves the reader where the next call starts: after
// the page line that ended a page, at the line that ended an area bulk item, or at the end.
// Memory that runs out fails with its message (out_of_memory, export_guard.h).
design_data_outcome scan_next_design_data_page(line_reader &report, design_data_scan &scan);

}  // namespace rptlink

#endif
