// The inputs that the robustness and fault-injection tests share with the fuzz corpus and the
// examples: a small item report with every kind of sheet, an area bulk page and a bulk listing
// with a page break; the example templates; a project report of each layout; the host's item list
// for the item report; and the messages the scanners show.
#ifndef RPTLINK_TESTS_SAMPLE_INPUTS_H
#define RPTLINK_TESTS_SAMPLE_INPUTS_H

#include <string>
#include <string_view>

#include "vrlista.h"

namespace rptlink::testing::samples {

// A file of the source tree (RPTLINK_SOURCE_DIR is defined for the programs that use them).
inline std::string source_file(std::string_view relative)
{
    return std::string(RPTLINK_SOURCE_DIR "/") + std::string(relative);
}

inline const std::string item_report = source_file("fuzz/corpus/common/report.txt");
inline const std::string item_page_template = source_file("examples/item-page-template.htm");
inline const std::string item_report_template = source_file("examples/item-report-template.htm");
inline const std::string navigation_template = source_file("examples/navigation-template.htm");
inline const std::string contents_report = source_file("fuzz/corpus/fuzz_project_report/contents_6_items.txt");
inline const std::string contract_report = source_file("fuzz/corpus/fuzz_project_report/contract_6_items.txt");
// A small project report with the pieces of its item pages: design data pages, area bulk items,
// a component design-data table and a detailed bulk listing.
inline const std::string project_pages_report = source_file("fuzz/corpus/fuzz_project_pages/project_report.txt");

// The items of the item report: an equipment item, a component, area bulk items of both
// origins, an equipment item whose bulk lines carry the piping code.
inline void fill_item_list(rl_list list)
{
    list2_append(list, "EPMP PUMP #1 A", 1);
    list2_append(list, "C-3 COMPONENT 3", 3);
    list2_append(list, "SD AREA 4", 4);
    list2_append(list, "BLDG AREA 5", 5);
    list2_append(list, "SD AREA 6", 6);
    list2_append(list, "BP PIPING #7", 7);
}

// The items of the small project report; the bulk lines of 101 and 106 carry the piping code.
inline void fill_project_item_list(rl_list list)
{
    list2_append(list, "BP PIPING 101", 101);
    list2_append(list, "C-102 COMPONENT", 102);
    list2_append(list, "SD AREA 103", 103);
    list2_append(list, "SD AREA 104", 104);
    list2_append(list, "EPMP PUMP 105", 105);
    list2_append(list, "BP PIPING 106", 106);
}

inline std::string cannot_open(const std::string &path) { return "Cannot open file '" + path + "'. RG-119"; }
inline constexpr std::string_view out_of_memory_text = "Out of Memory. RG-115";
inline constexpr std::string_view out_of_memory_line = "Out of Memory RG-111";
inline constexpr std::string_view out_of_memory_growth = "Out of Memory RG-111 ---";
inline constexpr std::string_view cannot_seek_position = "Cannot seek specified position in file";
inline constexpr std::string_view cannot_seek_location = "Cannot seek to specified location in file";
inline constexpr std::string_view error_in_project_page_scan = "Error in Get_ItemPage_and_comp2";
inline constexpr std::string_view out_of_memory_project_page = "Out of memory - CI 352";
inline constexpr std::string_view out_of_memory_extract = "Out of memory in extract";

}  // namespace rptlink::testing::samples

#endif
