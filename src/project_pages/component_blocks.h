// The component design-data table of a project report: one block of lines, framed by rules and
// closed by its total line, per call.
#ifndef RPTLINK_PROJECT_PAGES_COMPONENT_BLOCKS_H
#define RPTLINK_PROJECT_PAGES_COMPONENT_BLOCKS_H

#include <string>
#include <string_view>

#include "frame/line_reader.h"

namespace rptlink {

struct component_block_scan {
    unsigned component_number = 0;  // out: from the block's first dash line, 0 when none
    std::string component_text;     // out: the totals, cost "\n" manhours; empty when none
    std::string block_text;         // out: status character "1" first; "1" alone when no block
};

enum class component_block_outcome {
    block,           // block_text holds the next block
    no_more_blocks,  // no further complete block: the reader is back where the call began
    place_lost,      // the scan could not go back after looking ahead: nothing is handed out
};

// Reads the next complete block from the reader's position on. The block's closing rule is
// part of its text and opens the next block, so the reader is left before it. Memory that runs
// out fails with its message (out_of_memory, export_guard.h).
component_block_outcome scan_next_component_block(line_reader &report, component_block_scan &scan);

// A line whose columns 0 and 1 are blanks and column 5 a "-", longer than 6 characters: the
// first line of a component's block, with its component number in columns 6 to 9.
bool is_dash_line(std::string_view line);

}  // namespace rptlink

#endif
