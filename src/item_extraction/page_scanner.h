// The item report's page scanner: one item sheet (or one area bulk item) per call.
#ifndef RPTLINK_ITEM_EXTRACTION_PAGE_SCANNER_H
#define RPTLINK_ITEM_EXTRACTION_PAGE_SCANNER_H

#include <string>
#include <string_view>

#include "frame/line_reader.h"
#include "frame/platform.h"

namespace rptlink {

// What one call of the scanner starts from and hands back.
struct sheet_scan {
    file_offset position = 0;  // in: where the scan starts; out: where the next call starts
    bool locate = false;       // find where the first sheet begins, and nothing else
    unsigned item_number = 0;  // out: 0 when none was read
    int sheet_kind = 0;        // out: kind of the last line examined for a title; unchanged
                               // when the call continues inside an area bulk report
    std::string page_text;     // out: the sheet, status character first; "1" when none
    std::string direct_text;   // out: direct cost figure, "\n", material figure (not in locate mode)
};

enum class sheet_outcome {
    sheet,           // page_text holds the next sheet
    no_more_sheets,  // the end mark: no further sheet in the report
    located,         // locate mode: the position is where the first sheet begins
    failed,          // the position cannot be reached, or the scan could not go back after
                     // looking ahead (the message is shown)
};

// Scans the next sheet of an open report from scan.position on. Locate mode applies only when
// the position is 0.
sheet_outcome scan_next_sheet(line_reader &report, sheet_scan &scan);

// Where the summary block of a sheet text starts: the offset of the line end in front of its
// heading line, or npos when the sheet has none.
std::size_t find_summary_block(std::string_view sheet_text);

}  // namespace rptlink

#endif
