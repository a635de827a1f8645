// The item report document's share of the library's process-wide state: the pieces of the
// item-report HTML template, read by ruxhtml_get_templates and by every conversion, kept from one
// call to the next. A template that lacks a piece leaves what an earlier read stored (empty at
// load).
#ifndef RPTLINK_ITEM_DOCUMENT_ITEM_DOCUMENT_STATE_H
#define RPTLINK_ITEM_DOCUMENT_ITEM_DOCUMENT_STATE_H

#include <string>

#include "frame/process_wide.h"

namespace rptlink {

struct item_html_template_pieces {
    std::string dest_page;    // the anchor line pattern ("_DEST_PAGE_")
    std::string dest_bulk;    // the earlier conversion's bulk anchor pattern ("_DEST_BULK_")
    std::string links_start;  // links table: start piece
    std::string links_row;    // links table: one row with its placeholders
    std::string links_end;    // links table: end piece
    std::string final_block;  // from the "_FINAL_" line to the template's end
};

inline constinit process_wide<item_html_template_pieces> item_html_templates;

}  // namespace rptlink

#endif
