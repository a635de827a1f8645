// Loading a project report into the section table: one pass over the report (and a second
// stream over its contents), which records every section's offsets, page count, name and
// chapter. Nothing is written but the table and the empty part file "<base>.1p" beside the
// report.
#ifndef RPTLINK_PROJECT_REPORT_PROJECT_REPORT_LOAD_H
#define RPTLINK_PROJECT_REPORT_PROJECT_REPORT_LOAD_H

namespace rptlink {

// The results of a load: 0, or the code of the first thing that went wrong.
enum load_result : int {
    load_succeeded = 0,
    bad_report_path = 7,
    report_not_opened = 8,
    part_file_not_created = 9,
    no_contents_heading = 10,
    first_entry_without_end = 11,
    chapter_without_end = 12,
    contract_report_without_end = 13,
    contract_structure_without_end = 14,
    contents_ended = 15,
    contents_entry_without_letter = 16,
    chapter_row_without_end = 18,
    group_entry_without_name = 19,
    cost_summary_without_end = 20,
    appendices_ended = 21,
    input_statistics_ended = 22,
    report_not_reopened = 23,
    // Memory ran out while the table or a text grew.
    load_out_of_memory = 24,
};

// Loads the report at path into the section table (process_state.section_table). Returns 0
// with the table filled, or a code above with the table empty. The report suffix and the
// layout are set by each load; the bulk summary counter goes on from the last load.
int load_project_report(const char *path);

// What a load result means, in a few words ("end of file within the contract structure page").
const char *load_result_cause(int code);

}  // namespace rptlink

#endif
