// What the robustness tests share: a small item report with every kind of sheet (the fuzz
// corpus's), the example templates, the host's item list, and runs of each reader export that
// record what the export gave.
#ifndef RPTLINK_TESTS_ROBUSTNESS_FIXTURES_H
#define RPTLINK_TESTS_ROBUSTNESS_FIXTURES_H

#include <string>
#include <string_view>

#include "support/fixtures.h"

namespace rptlink::testing::robustness {

inline std::string source_file(std::string_view relative)
{
    return std::string(RPTLINK_SOURCE_DIR "/") + std::string(relative);
}
inline std::string sample_report() { return read_file(source_file("fuzz/corpus/common/report.txt")); }
inline std::string item_page_template() { return read_file(source_file("examples/item-page-template.htm")); }
inline std::string item_report_template() { return read_file(source_file("examples/item-report-template.htm")); }

inline void fill_item_list(rl_list list)
{
    list2_append(list, "EPMP PUMP #1 A", 1);
    list2_append(list, "C-3 COMPONENT 3", 3);
    list2_append(list, "SD AREA 4", 4);
    list2_append(list, "BLDG AREA 5", 5);
    list2_append(list, "SD AREA 6", 6);
    list2_append(list, "BP PIPING #7", 7);
}

inline std::string cannot_open(const std::string &path) { return "Cannot open file '" + path + "'. RG-119"; }

}  // namespace rptlink::testing::robustness

#endif
