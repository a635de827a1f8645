// Every share of the library's process-wide state, for tests that start from the state the
// library has when it is loaded.
#ifndef RPTLINK_TESTS_SUPPORT_LIBRARY_STATE_H
#define RPTLINK_TESTS_SUPPORT_LIBRARY_STATE_H

#include <memory>

#include "item_document/item_document_state.h"
#include "item_extraction/scanner_state.h"
#include "navigation/navigation_state.h"
#include "project_pages/scanner_state.h"
#include "project_report/report_structure.h"

namespace rptlink::testing {

// Each share destroyed (its blocks released) and made again as it is at load.
inline void reset_every_library_state()
{
    auto renew = [](auto &state) {
        std::destroy_at(&state);
        std::construct_at(&state);
    };
    renew(item_scanner);
    renew(item_html_templates);
    renew(report_structure);
    renew(project_scanner);
    renew(navigation_writer);
}

}  // namespace rptlink::testing

#endif
