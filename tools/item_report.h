// The item report generator: the estimate's items printed as an item report.
#ifndef RPTLINK_TOOLS_ITEM_REPORT_H
#define RPTLINK_TOOLS_ITEM_REPORT_H

#include "items.h"

#include <vector>

namespace rptlink::tools {

void write_item_report(const std::vector<Item> &items, const ReportOptions &options, Output &out);

}  // namespace rptlink::tools

#endif
