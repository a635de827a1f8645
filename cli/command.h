// The subcommand framework: each subcommand is a small class in a file of its own that declares
// its options once, and the option groups that several share (-o, -t, --items, --object-db,
// -q and -v) are declared here, in one place.
#ifndef RPTLINK_CLI_COMMAND_H
#define RPTLINK_CLI_COMMAND_H

#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rptlink::cli {

class command {
public:
    virtual ~command() = default;
    virtual const char *name() const = 0;
    virtual const char *summary() const = 0;
    // Declares the subcommand's options and arguments on its own CLI11 app.
    virtual void declare(CLI::App &app) = 0;
    // Runs it: the exit code, or a failure thrown.
    virtual int run() = 0;
};

// Every subcommand, in the order --help lists them.
std::vector<std::unique_ptr<command>> make_commands();

std::unique_ptr<command> make_convert_command();
std::unique_ptr<command> make_kind_command();
std::unique_ptr<command> make_wrap_command();
std::unique_ptr<command> make_item_pages_command();
std::unique_ptr<command> make_project_pages_command();
std::unique_ptr<command> make_item_doc_command();
std::unique_ptr<command> make_nav_command();
std::unique_ptr<command> make_extract_command();
std::unique_ptr<command> make_sections_command();
std::unique_ptr<command> make_scan_command();
std::unique_ptr<command> make_index_command();

// The shared option groups.
void add_output_option(CLI::App &app, std::string &path, const char *what);            // -o, required
void add_optional_output_option(CLI::App &app, std::optional<std::string> &path, const char *what);
void add_template_option(CLI::App &app, std::optional<std::string> &path, const char *which);  // -t
void add_item_list_option(CLI::App &app, std::optional<std::string> &path);            // --items
void add_object_db_option(CLI::App &app, std::optional<std::string> &path);            // --object-db
void add_voice_options(CLI::App &app);                                                  // -q, -v

// What the two whole-document subcommands (item-doc, nav) take: a report, a document, and the
// -t, --items and --object-db groups. check() refuses inputs that cannot be read and an output
// that is one of them, and returns the report's path (standard input kept in a file for "-").
struct document_options {
    std::string report, document;
    std::optional<std::string> template_path, items, object_db;
    void declare(CLI::App &app, const char *report_help, const char *template_which);
    std::string check() const;
};

// The exit codes, for --help and the man page.
const char *exit_code_text();

}  // namespace rptlink::cli

#endif
