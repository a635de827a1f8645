// The section table of a project report: one record per section, in file order, holding where
// the section's text lies in the report (byte offsets), how many pages it spans, its name and
// the chapter it belongs to. The load fills it; the topic tree and the navigation document are
// made from it.
#ifndef RPTLINK_PROJECT_REPORT_SECTION_TABLE_H
#define RPTLINK_PROJECT_REPORT_SECTION_TABLE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/platform.h"

namespace rptlink {

// The chapter a section belongs to.
enum section_category : char {
    front_matter = 'F',
    project_information = 'P',
    contract_information = 'C',
    report_group_information = 'R',
    appendices = 'A',
};

struct section_entry {
    file_offset start_pos = 0;  // where the section's text begins
    file_offset end_pos = 0;    // where it ends (exclusive)
    std::string name;
    char appendix_letter = 0;   // 'A', 'B', ... on appendix records only
    std::uint8_t group_flag = 0;  // 1 on the heading record of a report group
    char category = 0;
    unsigned page_count = 0;    // page lines counted while the section was scanned
};

// The records and the index of the current (last added) one. A new record starts empty, with
// zero offsets, counts and flags.
class section_records {
public:
    section_entry &add()
    {
        records_.emplace_back();
        return records_.back();
    }
    section_entry &current() { return records_.back(); }
    std::size_t current_index() const { return records_.size() - 1; }

    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    section_entry &operator[](std::size_t index) { return records_[index]; }
    const section_entry &operator[](std::size_t index) const { return records_[index]; }
    auto begin() const { return records_.begin(); }
    auto end() const { return records_.end(); }

    // Frees the records: both counters are 0 afterwards.
    void clear() { std::vector<section_entry>().swap(records_); }

private:
    std::vector<section_entry> records_;
};

}  // namespace rptlink

#endif
