// The host's item list read from a CSV file: a header row "number,name", then one item a row.
#ifndef RPTLINK_CLI_ITEM_LIST_CSV_H
#define RPTLINK_CLI_ITEM_LIST_CSV_H

#include <string>
#include <utility>
#include <vector>

namespace rptlink::cli {

// Rows of (number, name); throws std::runtime_error with a one-line reason on a bad file.
std::vector<std::pair<int, std::string>> read_item_list_csv(const std::string &path);

}  // namespace rptlink::cli

#endif
