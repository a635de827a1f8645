// The navigation document writer with its template: the input is the template, a NUL byte, then
// the report; an input without a NUL byte is a report written with a template that holds every
// piece. The topic tree is made by hand over the whole report, so that every topic kind copies
// every report, under a report group and without, beside nodes that are not lists; the document
// is written twice, the second time into the same process-wide pieces.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "navigation/navigation_state.h"
#include "fuzz_support.h"
#include "rptlink/rptlink.h"
#include "support/topic_trees.h"

namespace {

using namespace rptlink::fuzz;
using rptlink::testing::tree_builder;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    silence_messages();
    reset_library_state();
    static const std::string report = scratch_file("report.txt");
    static const std::string template_path = scratch_file("navigation.htm");
    static const std::string document = scratch_file("document.htm");
    const bool full = write_template_and_report(as_text(data, size), full_navigation_template, template_path, report);
    const std::string report_text = read_bytes(report);
    const std::size_t length = report_text.size();

    tree_builder tree;
    const rl_list group = tree.list({{"Equipment List", tree.record("Equipment List", 0, length)},
                                     {"Detailed Bulks", tree.record("Detailed Bulks", 0, length)}});
    const rl_list topics = tree.list({
        {"Appendices", tree.list({{"Detailed bulks", tree.record("Detailed bulks", 0, length)},
                                  {"Design data sheets", tree.record("Design data sheets", 0, length)},
                                  {"Equipment List", tree.record("Equipment List", 0, length)},
                                  {"Middle", tree.record("Middle", length / 3, length / 2)},
                                  {"Not a list", 987654321}})},
        {"Report Group Information", tree.list({{"Summaries By Report Group   ", tree.record("Summary", 0, length)},
                                                {"AREA 1", group},
                                                {"AREA 2", tree.record("AREA 2", 0, length)}})},
    });
    host_list items;
    fill_item_list(items.get());
    for (int round = 0; round < 2; ++round) {
        rl_list nav_tree = 0;
        char title[512] = "";
        const int result = list2_to_html(report.c_str(), topics, &nav_tree, title, template_path.c_str(),
                                         document.c_str(), items.get(), items.get(), 0);
        check(result == RPTLINK_NAV_DONE || result == RPTLINK_NAV_NO_TITLE_LINE,
              "a result other than done or no title line with every file at hand");
        check(result != RPTLINK_NAV_DONE || list2_length(nav_tree) == 2, "a navigation tree without its chapters");
        delete_list_tree(nav_tree);
        check(rptlink::navigation_writer->data_sheet_items == 0 && rptlink::navigation_writer->bulk_items == 0 &&
                  rptlink::navigation_writer->summary_items == 0,
              "the item-number lists outlive their conversion");
        if (result == RPTLINK_NAV_DONE && full)
            check_navigation_document(document, report_text);
    }
    check(read_bytes(report) == report_text, "a conversion changed the report");
    return 0;
}
