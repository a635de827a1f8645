// The item report page scanner's share of the library's process-wide state.
#ifndef RPTLINK_ITEM_EXTRACTION_SCANNER_STATE_H
#define RPTLINK_ITEM_EXTRACTION_SCANNER_STATE_H

namespace rptlink {

struct item_scanner_state {
    // Set while the scan is inside an area bulk report; it keeps its value from one call to the
    // next and is not reset when another report is started.
    bool area_bulk_flag = false;
};

inline constinit item_scanner_state item_scanner;

}  // namespace rptlink

#endif
