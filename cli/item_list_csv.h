// The host's item list read from a CSV file: a header row ("number,name"), then one item a row,
// as Excel saves a sheet of two columns: UTF-8 with or without a byte order mark, the code page
// ("CSV (Comma delimited)"), or UTF-16 with its byte order mark ("Unicode Text"); fields
// separated by commas, semicolons (Excel in European locales) or tabs; empty columns after the
// name; CRLF or LF line ends.
#ifndef RPTLINK_CLI_ITEM_LIST_CSV_H
#define RPTLINK_CLI_ITEM_LIST_CSV_H

#include <string>
#include <utility>
#include <vector>

#include "code_pages.h"

namespace rptlink::cli {

struct item_list_file {
    std::vector<std::pair<int, std::string>> items;  // (number, name), the names in UTF-8
    std::string encoding;                           // what the file was read as: "UTF-8", "UTF-16LE", ...
    char separator = ',';
};

// Throws std::runtime_error with a one-line reason when the file cannot be read, is not an item
// list (a row that is not number and name, a NUL byte in a text that is not UTF-16), or names an
// item twice. A text that is neither UTF-8 nor UTF-16 is read in the code page otherwise.
item_list_file read_item_list(const std::string &path, const code_page &otherwise);

// The rows alone, a text that is not UTF-8 read as windows-1252.
std::vector<std::pair<int, std::string>> read_item_list_csv(const std::string &path);

// The separator in words: "comma", "semicolon", "tab".
const char *separator_name(char separator);

}  // namespace rptlink::cli

#endif
