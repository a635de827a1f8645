// The subtitle of a project report's navigation document, taken from the title card of its
// input statistics.
#ifndef RPTLINK_PROJECT_REPORT_REPORT_SUBTITLE_H
#define RPTLINK_PROJECT_REPORT_REPORT_SUBTITLE_H

#include <string>
#include <vector>

namespace rptlink {

// Reads the input statistics of the report loaded last (the "Input stats" section) for the
// first line of two or more characters that begins with "2*", looking no further than the
// 100th line (a "2*" line right after it still counts). When that line holds "T 1", the text
// between its positions 6 and 65 (trimmed, after "2*" is blanked) becomes the report
// subtitle (report_structure->report_subtitle), which is returned. Null when there is none: no
// such section, an unreadable report, no "2*" line in time, or one without "T 1" (the
// subtitle of an earlier report is then kept, but not returned).
const std::string *get_report_subtitle(const char *report_path);

// The document title buffer handed to the document writer: the subtitle, or empty. It holds at
// least 128 bytes and room for the report's file name, which the writer puts into an empty
// title.
std::vector<char> document_title(const char *report_path);

}  // namespace rptlink

#endif
