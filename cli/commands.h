// The subcommands of the command-line host. Each returns the exit status, or throws
// command_failure with a one-line reason.
#ifndef RPTLINK_CLI_COMMANDS_H
#define RPTLINK_CLI_COMMANDS_H

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rptlink::cli {

struct command_failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

int run_kind(const std::vector<std::string> &files);
int run_wrap(const std::string &text_file, const std::string &page);

struct item_pages_options {
    std::string report;
    std::string directory;
    std::optional<std::string> template_path;  // the built-in template when absent
    std::optional<std::string> items_csv;
};
int run_item_pages(const item_pages_options &options);
// The same for a project report: pages of its design data, component blocks and bulk lines.
int run_project_pages(const item_pages_options &options);

struct item_doc_options {
    std::string report;
    std::string document;
    std::optional<std::string> template_path;  // the built-in template when absent
    std::optional<std::string> items_csv;
    std::optional<std::string> object_db;      // an SQLite file with the items' display names
    bool legacy = false;                       // the earlier conversion
};
int run_item_doc(const item_doc_options &options);

enum class scan_target { sheets, bulks, project };
int run_scan(scan_target target, const std::string &report, const std::optional<std::string> &items_csv);

// Loads a project report and prints its section table and topic tree; a report that does not
// load fails with its load result code and what it means.
int run_sections(const std::string &report);

struct nav_options {
    std::string report;
    std::string document;
    std::optional<std::string> template_path;  // the built-in template when absent
    std::optional<std::string> items_csv;
    std::optional<std::string> object_db;      // an SQLite file with the items' display names
    bool print_tree = false;                   // print the navigation tree the library returns
};
// Converts a project report into its navigation document; a report that does not load, or a
// document that cannot be written, fails with the result code and what it means.
int run_nav(const nav_options &options);

// Writes one block of a navigation document to standard output or to a file; a name that names
// no block fails.
int run_extract(const std::string &document, const std::string &name, const std::optional<std::string> &output);

}  // namespace rptlink::cli

#endif
