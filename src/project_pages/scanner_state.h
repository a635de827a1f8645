// The project report design data scanner's share of the library's process-wide state.
#ifndef RPTLINK_PROJECT_PAGES_SCANNER_STATE_H
#define RPTLINK_PROJECT_PAGES_SCANNER_STATE_H

namespace rptlink {

struct project_scanner_state {
    // Set while the scan is inside an area bulk report, so that the next call goes on with the
    // next area bulk item without looking for a title. It is cleared only by a page that begins
    // before an item was taken in a call; a host that stops reading inside an area bulk report
    // leaves it set for the next report it reads.
    bool area_bulk_mode = false;
};

inline constinit project_scanner_state project_scanner;

}  // namespace rptlink

#endif
