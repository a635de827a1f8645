// The navigation document writer, which list2_to_html exports and the project report's
// conversion (sp_link_splitter_htm) runs after the report is loaded.
#ifndef RPTLINK_NAVIGATION_DOCUMENT_WRITER_H
#define RPTLINK_NAVIGATION_DOCUMENT_WRITER_H

#include "frame/siblings.h"

namespace rptlink {

struct navigation_request {
    const char *report_path;
    rl_list topic_tree;
    rl_list *nav_tree_out;
    char *title;
    const char *template_path;
    const char *output_path;
    rl_list item_list;
    rl_list name_list;
    unsigned int odb_id;
};

// Writes the document; its result is one of the RPTLINK_NAV_* codes (memory that runs out
// gives RPTLINK_NAV_OUT_OF_MEMORY, here and nowhere else).
int write_navigation_document(const navigation_request &request) noexcept;

}  // namespace rptlink

#endif
