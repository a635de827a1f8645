/*
 * Runs a page splitter on files written for the test and keeps the scanners' process-wide flags
 * from leaking between tests. SetUp clears the flags and fixes the time, split writes the inputs
 * and hands over to split_into, and TearDown undoes the setup.
 */
#include "page_splits.h"

#include "item_extraction/scanner_state.h"
#include "project_pages/scanner_state.h"

namespace rptlink::testing {

page_split_test::page_split_test(page_splitter splitter,
                                 std::initializer_list<std::pair<std::string_view, uint64_t>> item_names)
    : splitter_(splitter), items(item_names)
{
}

void page_split_test::SetUp()
{
    item_scanner.area_bulk_flag = false;
    project_scanner.area_bulk_mode = false;
    epoch.emplace("SOURCE_DATE_EPOCH", "0");
}

void page_split_test::TearDown()
{
    // Destroying the object here restores the previous SOURCE_DATE_EPOCH.
    epoch.reset();
    item_scanner.area_bulk_flag = false;
    project_scanner.area_bulk_mode = false;
}

int page_split_test::split(const std::string &report, const std::string &template_text, line_ends ends)
{
    write_file(report_path, report, ends);
    write_file(template_path, template_text);
    return split_into(out.with_separator());
}

// Writes no inputs itself, so report and template must already exist, usually from an earlier
// split.
int page_split_test::split_into(const std::string &directory, rl_list numbers, rl_list names, rl_list texts)
{
    return splitter_(report_path.c_str(), template_path.c_str(), directory.c_str(), numbers, names, texts,
                     item_list ? item_list : items.handle());
}

}  // namespace rptlink::testing
