// What differs between the item pages of an item report and those of a project report. The page
// writer takes it as data; everything else of the pages (template, tokens, captions, pieces,
// part files, numbering) is the same for both.
#ifndef RPTLINK_FRAME_PAGE_FORMAT_H
#define RPTLINK_FRAME_PAGE_FORMAT_H

#include <string_view>

#include "part_files.h"

namespace rptlink {

struct page_format {
    // Pages are "<dir>IT000001.htm"; the host is handed "IT000001.htm".
    std::string_view page_prefix;
    // Each piece's anchor is its prefix followed by the item's anchor base ("RUXIT_PUMP_1").
    per_piece<std::string_view> anchor_prefixes;
    // Written with a line end as every page's first line; empty for none.
    std::string_view marker_line;
};

}  // namespace rptlink

#endif
