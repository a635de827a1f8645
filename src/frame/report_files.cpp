/*
 * Opens reports for scanning and tells the user when that fails; a null path is handled as an
 * empty one.
 */
#include "report_files.h"

#include "messages.h"
#include "siblings.h"

namespace rptlink {

line_reader open_report(const char *report_path)
{
    line_reader report = line_reader::open(report_path ? report_path : "");
    if (!report)
        show_cannot_open(report_path);
    return report;
}

void show_cannot_open(const char *report_path) { m_printf(messages::cannot_open_file, report_path ? report_path : ""); }

}  // namespace rptlink
