// Loading a project report into the section table: one pass over the report (and a second
// stream over its contents), which records every section's offsets, page count, name and
// chapter. Nothing is written but the table and the empty part file "<base>.1p" beside the
// report, where no file of that name is: the base path is the path without the suffix, which is
// the report's file name from its first "." on.
#ifndef RPTLINK_PROJECT_REPORT_PROJECT_REPORT_LOAD_H
#define RPTLINK_PROJECT_REPORT_PROJECT_REPORT_LOAD_H

#include "rptlink/rptlink.h"

namespace rptlink {

// Loads the report at path into the section table (report_structure->section_table). Returns 0
// with the table filled, or a load code of rptlink.h (RPTLINK_LOAD_*) with the table empty. The report suffix and the
// layout are set by each load; the bulk summary counter goes on from the last load.
int load_project_report(const char *path);

}  // namespace rptlink

#endif
