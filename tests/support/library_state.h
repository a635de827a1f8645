// Every share of the library's process-wide state, for tests that start from the state the
// library has when it is loaded.
#ifndef RPTLINK_TESTS_SUPPORT_LIBRARY_STATE_H
#define RPTLINK_TESTS_SUPPORT_LIBRARY_STATE_H

#include "item_document/item_document_state.h"
#include "item_extraction/scanner_state.h"
#include "navigation/navigation_state.h"
#include "project_pages/scanner_state.h"
#include "project_report/report_structure.h"

namespace rptlink::testing {

// Each share as it is at load, its blocks released.
inline void reset_every_library_state()
{
    item_scanner = {};
    item_html_templates.renew();
    report_structure.renew();
    project_scanner = {};
    navigation_writer.renew();
}

}  // namespace rptlink::testing

#endif
