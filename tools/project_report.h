// The project report generator: the estimate's items printed as a project report with either
// contents heading (the contract structure or the table of contents), its chapters, report
// groups, lettered appendices, input statistics and bar charts.
#ifndef RPTLINK_TOOLS_PROJECT_REPORT_H
#define RPTLINK_TOOLS_PROJECT_REPORT_H

#include "items.h"

#include <vector>

namespace rptlink::tools {

enum class ProjectLayout { contract_structure, table_of_contents };

inline constexpr unsigned max_groups = 9999;

struct ProjectOptions {
    ReportOptions items;
    ProjectLayout layout = ProjectLayout::table_of_contents;
    unsigned groups = 4;  // report groups, 1 to the number of items
};

void write_project_report(const std::vector<Item> &items, const ProjectOptions &options, Output &out);

}  // namespace rptlink::tools

#endif
