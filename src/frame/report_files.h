// Opening a report for a scan, with the user told when it cannot be opened.
#ifndef RPTLINK_FRAME_REPORT_FILES_H
#define RPTLINK_FRAME_REPORT_FILES_H

#include "line_reader.h"

namespace rptlink {

// Opens a report for a scan; when it cannot be opened, the user is told
// ("Cannot open file '<path>'. RG-119") and the reader is not open.
line_reader open_report(const char *report_path);
// Tells the user that a report cannot be opened.
void show_cannot_open(const char *report_path);

}  // namespace rptlink

#endif
