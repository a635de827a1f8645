// The subcommand framework: each subcommand is a small class in a file of its own that declares
// its options once, and the option groups that several share (-o, -t, --items, --object-db,
// -q and -v) are declared here, in one place.
#ifndef RPTLINK_CLI_COMMAND_H
#define RPTLINK_CLI_COMMAND_H

#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "encoding.h"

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
void add_encoding_option(CLI::App &app, std::string &code_page);                       // --encoding

// What the two whole-document subcommands (item-doc, nav) take: a report, a document, and the
// -t, --items and --object-db groups. check() refuses inputs that cannot be read and an output
// that is one of them, and returns the report's path (standard input kept in a file for "-").
struct document_options {
    std::string report, document;
    std::optional<std::string> template_path, items, object_db;
    std::string encoding{default_code_page};  // --encoding
    void declare(CLI::App &app, const char *report_help, const char *template_which);
    std::string check() const;
};

// The exit codes, for --help and the man page.
const char *exit_code_text();

// An option's words as written ("-o", "--output"), and whether it takes a value (a flag takes none).
std::vector<std::string> option_words(const CLI::Option *option);
bool takes_value(const CLI::Option *option);

// How far apart two words are: the insertions, deletions and substitutions from one to the other.
std::size_t edit_distance(std::string_view a, std::string_view b);
// The candidate closest to a mistyped word, when one is a few edits from it; else "".
std::string closest_word(std::string_view word, const std::vector<std::string> &candidates);

// A check for an option that takes a count ("-j"): a whole number, at least 1; its message names
// the option as the user writes it.
CLI::Validator whole_number_at_least_one(const std::string &option);
// Refuses an empty value of a path option ("-o ''"), which names nothing: "-o is empty: name a
// <what>".
CLI::Validator a_name(const std::string &option, const std::string &what);

// Standard input can be read once: more than one "-" among a run's inputs is refused (exit 2).
void refuse_standard_input_twice(const std::vector<std::string> &inputs);
// A command that writes a folder cannot write it to standard output: "-o -" is refused (exit 2).
void refuse_folder_on_standard_output(const std::string &folder, const char *command);

}  // namespace rptlink::cli

#endif
