// The item list that a report holds itself, for a run without --items: each design data
// sheet's item number with its item symbol and description, and each area bulk item line's, in
// the form an item list names its items ("E001 REFLUX PUMP #1 A").
#ifndef RPTLINK_CLI_REPORT_ITEM_LIST_H
#define RPTLINK_CLI_REPORT_ITEM_LIST_H

#include <string>
#include <utility>
#include <vector>

namespace rptlink::cli {

// Rows of (number, name) in the order the report first shows each number; a number shown again
// (a continued page, an item on two pages) keeps its first name. An item report and the design
// data pages of a project report are read alike, in one pass over the report's lines.
std::vector<std::pair<int, std::string>> read_report_item_list(const std::string &report);

}  // namespace rptlink::cli

#endif
