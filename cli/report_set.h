// What rptlink convert made of each report, and the index page and JSON lines that describe it.
#ifndef RPTLINK_CLI_REPORT_SET_H
#define RPTLINK_CLI_REPORT_SET_H

#include <string>
#include <vector>

namespace rptlink::cli {

struct converted_page {
    std::string number, name, kind, file;  // file: relative to the output folder
};

struct converted_report {
    std::string report;          // as named on the command line
    std::string kind;            // "item report", "project report (table of contents)", ...
    std::string folder;          // relative to the output folder
    std::vector<std::string> documents;  // relative to the output folder
    std::vector<converted_page> pages;
    std::size_t items = 0;
    std::string result = "done";  // done, failed, skipped, or (met by a walk, not a report) passed over
    std::string message;
    int exit_code = 0;
    bool converted = true;  // false: its outputs were up to date, and were left as they were
    std::string note;       // why the folder is not the first name the report's name gives, or ""
};

// The index page of a converted set: every report with its kind, documents, pages and what
// failed; each page can be viewed in the index's frame, with links to the previous and next.
std::string index_page(const std::vector<converted_report> &reports);

// One JSON object a line per report, for scripts.
std::string json_lines(const std::vector<converted_report> &reports, const std::string &output_folder);

}  // namespace rptlink::cli

#endif
