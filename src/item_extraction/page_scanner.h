// The item report's page scanner: one item sheet (or one area bulk item) per call.
#ifndef RPTLINK_ITEM_EXTRACTION_PAGE_SCANNER_H
#define RPTLINK_ITEM_EXTRACTION_PAGE_SCANNER_H

#include <optional>
#include <string>
#include <string_view>

#include "frame/line_reader.h"

namespace rptlink {

// What one call of the scanner starts from and hands back.
struct sheet_scan {
    int position = 0;          // in: where the scan starts; out: where the next call starts
    bool locate = false;       // find where the first sheet begins, and nothing else
    unsigned item_number = 0;  // out: 0 when none was read
    int sheet_kind = 0;        // out: kind of the last line examined for a title; unchanged
                               // when the call continues inside an area bulk report
    std::string direct_text;   // out: direct cost figure, "\n", material figure
    bool direct_text_set = false;  // false in locate mode: the caller's text stays as it was
};

// Scans the next sheet of an open report from scan.position on. The result is the page text,
// status character first; "1" alone is the end mark. Null when the position cannot be reached
// (the message is shown). Locate mode applies only when the position is 0.
std::optional<std::string> scan_next_sheet(line_reader &report, sheet_scan &scan);

// Opens the report and scans as above; shows a message when it cannot be opened.
std::optional<std::string> scan_next_sheet(const char *report_path, sheet_scan &scan);

// Where the summary block of a sheet text starts: the offset of the line end in front of its
// heading line, or npos when the sheet has none.
std::size_t find_summary_block(std::string_view sheet_text);

}  // namespace rptlink

#endif
