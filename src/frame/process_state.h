// The state the library keeps between calls, all of it in one place. It starts empty when
// the library is loaded and is never released. Because of it the library serves one call at a
// time.
#ifndef RPTLINK_FRAME_PROCESS_STATE_H
#define RPTLINK_FRAME_PROCESS_STATE_H

namespace rptlink {

struct process_wide_state {
    // Set while the item report page scanner is inside an area bulk report; it keeps its value
    // from one call to the next and is not reset when another report is started.
    bool area_bulk_flag = false;

    // Set while the project report's design data scanner is inside an area bulk report, so that
    // the next call goes on with the next area bulk item without looking for a title. It is
    // cleared only by a page that begins before an item was taken in a call; a host that stops
    // reading inside an area bulk report leaves it set for the next report it reads.
    bool area_bulk_mode = false;
};

inline process_wide_state process_state;

}  // namespace rptlink

#endif
