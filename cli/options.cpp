/*
 * Builds the command list and the options that several subcommands share, and checks what the user
 * typed in two stages. Validators run while CLI11 parses and answer with a message, or an empty
 * string to accept. The refuse functions and document_options::check work on values already parsed
 * and throw a failure that carries an exit code. The add functions bind options to the caller's
 * variables by reference, so these must stay in place until parsing is over. edit_distance and
 * closest_word find the known word nearest to a mistyped one.
 */
#include "command.h"

#include <algorithm>
#include <climits>

#include "encoding.h"
#include "files.h"
#include "voice.h"

namespace rptlink::cli {

// Each factory gives one command, and the caller owns them all. A new subcommand has to be added
// here to be in the list.
std::vector<std::unique_ptr<command>> make_commands()
{
    std::vector<std::unique_ptr<command>> commands;
    commands.push_back(make_convert_command());
    commands.push_back(make_kind_command());
    commands.push_back(make_item_doc_command());
    commands.push_back(make_item_pages_command());
    commands.push_back(make_nav_command());
    commands.push_back(make_project_pages_command());
    commands.push_back(make_extract_command());
    commands.push_back(make_wrap_command());
    commands.push_back(make_sections_command());
    commands.push_back(make_scan_command());
    commands.push_back(make_index_command());
    return commands;
}

CLI::Validator a_name(const std::string &option, const std::string &what)
{
    // The strings are captured by value because the validator is kept by the option and outlives
    // this call.
    return CLI::Validator(
        [option, what](std::string &value) -> std::string {
            return value.empty() ? option + " is empty: name a " + what : std::string();
        },
        "");
}

void add_output_option(CLI::App &app, std::string &path, const char *what)
{
    app.add_option("-o,--output", path, std::string(what) + " ('-': standard output)")
        ->required()
        ->check(a_name("-o", "file, or '-' for standard output"));
}

// Unlike add_output_option this is not required: path stays empty when the option is not given,
// which is how the caller tells.
void add_optional_output_option(CLI::App &app, std::optional<std::string> &path, const char *what)
{
    app.add_option("-o,--output", path, what)->check(a_name("-o", "file, or '-' for standard output"));
}

namespace {

// The template, the item list and the database are files: standard input is the report's.
CLI::Validator a_file(const char *option)
{
    // Captures the pointer, not the text, so option must outlive the validator; the callers here
    // pass literals.
    return CLI::Validator(
        [option](std::string &value) -> std::string {
            if (value.empty())
                return std::string(option) + " is empty: name a file";
            return value == "-" ? std::string(option) + " names a file: standard input ('-') is taken for the report only"
                                : std::string();
        },
        "");
}

}  // namespace

void add_template_option(CLI::App &app, std::optional<std::string> &path, const char *which)
{
    app.add_option("-t,--template", path, std::string("The ") + which + " (default: built in)")->check(a_file("-t"));
}

void add_item_list_option(CLI::App &app, std::optional<std::string> &path)
{
    app.add_option("--items", path,
                   "The item list, a CSV file of number,name rows under a header row (default: the items that the "
                   "report's sheets name)")
        ->check(a_file("--items"));
}

void add_object_db_option(CLI::App &app, std::optional<std::string> &path)
{
    app.add_option("--object-db", path, "An SQLite file with the items' display names (table object_attributes)")
        ->check(a_file("--object-db"));
}

void add_encoding_option(CLI::App &app, std::string &code_page)
{
    app.add_option("--encoding", code_page,
                   "The code page of a report or item list that is not UTF-8 (default: " +
                       std::string(default_code_page) + "; " + accepted_code_pages() + ")")
        ->check(CLI::Validator(
            [](const std::string &name) {
                return code_page_named(name) ? std::string()
                                             : "unknown code page '" + name + "': use " + accepted_code_pages();
            },
            "CODE PAGE"));
}

void add_voice_options(CLI::App &app)
{
    // Both flags set the one shared verbosity instead of a field of the options, so the callbacks
    // hold no reference to a command.
    app.add_flag_callback("-q,--quiet", [] { current_verbosity() = verbosity::quiet; }, "Say nothing but errors");
    app.add_flag_callback("-v,--verbose", [] { current_verbosity() = verbosity::verbose; },
                          "Also say what was read and written");
}

// Binds the members of this object, so it must not be moved or destroyed before parsing ends.
void document_options::declare(CLI::App &app, const char *report_help, const char *template_which)
{
    app.add_option("REPORT", report, report_help)->required();
    add_output_option(app, document, "The document to write");
    add_template_option(app, template_path, template_which);
    add_item_list_option(app, items);
    add_object_db_option(app, object_db);
    add_encoding_option(app, encoding);
}

// To be called after parsing; returns the path to read the report from. Standard input is taken
// last, so a missing input or an output over an input is refused before anything is read from it.
std::string document_options::check() const
{
    require_input_file(report, "report");
    // Only the options that were given are checked; the text beside each names it in the error.
    for (const auto &[path, what] : {std::pair{template_path, "template"}, std::pair{items, "item list"},
                                     std::pair{object_db, "object database"}})
        if (path)
            require_input_file(*path, what);
    refuse_output_over_inputs(document, {report, template_path.value_or(""), items.value_or(""), object_db.value_or("")});
    return report == "-" ? standard_input_as_file("report.txt") : report;
}

const char *exit_code_text()
{
    // The numbers are written out by hand, so a change to the exit codes has to be repeated here.
    return "Exit codes: 0 done; 1 a conversion failed or an input is not what the command converts; "
           "2 the command line is wrong (an unknown subcommand or option, a missing argument, an output "
           "that is one of the inputs); 3 an input is missing, unreadable or a folder; 130 interrupted "
           "(SIGINT, Ctrl-C); 143 terminated (SIGTERM, Ctrl-Break).";
}

// CLI11 keeps names without dashes; they are put back so that the words compare with what is
// typed, such as "-o" and "--output".
std::vector<std::string> option_words(const CLI::Option *option)
{
    std::vector<std::string> words;
    for (const std::string &name : option->get_snames())
        words.push_back("-" + name);
    for (const std::string &name : option->get_lnames())
        words.push_back("--" + name);
    return words;
}

// A flag expects no items, so its maximum is 0.
bool takes_value(const CLI::Option *option) { return option->get_items_expected_max() > 0; }

// Counts the insertions, deletions and replacements that turn a into b, keeping one row of the
// table. After round i, row[j] is the distance from the first i bytes of a to the first j of b.
// For "ab" and "b" the row goes from 0 1 to 1 1 to 2 1, so the answer is 1.
std::size_t edit_distance(std::string_view a, std::string_view b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Saved before it is overwritten, since the next column needs it as its diagonal.
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Gives an empty string when nothing is near enough.
std::string closest_word(std::string_view word, const std::vector<std::string> &candidates)
{
    std::string best;
    // One above the largest distance accepted, as the test below is strict: a word of 4 letters
    // allows 2 edits, one of 12 allows 4. Being strict, it also lets the earlier of two equal
    // candidates win.
    std::size_t best_distance = std::max<std::size_t>(2, word.size() / 3) + 1;
    for (const std::string &candidate : candidates) {
        // The minimum of three characters below keeps a bare "--" from counting as the beginning
        // of every long option.
        std::size_t distance = edit_distance(word, candidate);
        // A word that begins another ("--item" of "--items") is as close as one edit.
        if (candidate.size() > word.size() && word.size() >= 3 && candidate.starts_with(word))
            distance = std::min<std::size_t>(distance, 1);
        if (distance < best_distance) {
            best = candidate;
            best_distance = distance;
        }
    }
    return best;
}

CLI::Validator whole_number_at_least_one(const std::string &option)
{
    return CLI::Validator(
        [option](std::string &value) -> std::string {
            // Ten digits are enough for INT_MAX and far below the limit of long long, so stoll
            // cannot overflow. Signs and spaces are refused.
            const bool digits = !value.empty() && value.size() <= 10 &&
                                std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (digits && std::stoll(value) >= 1 && std::stoll(value) <= INT_MAX)
                return {};
            // The upper limit is named only where it may be the reason: 3000000000 gets it, while
            // 0 and abc do not.
            return option + " takes a whole number, at least 1" + (digits && value.size() > 1 && value[0] != '0'
                                                                       ? std::string(", at most ") + std::to_string(INT_MAX)
                                                                       : std::string()) +
                   ", not " + in_quotes(value);
        },
        "N >= 1");
}

// Needs the inputs as typed: once check has replaced "-" with a file's path, there is nothing left
// to count.
void refuse_standard_input_twice(const std::vector<std::string> &inputs)
{
    if (std::count(inputs.begin(), inputs.end(), "-") > 1)
        throw failure(exit_code::usage, "standard input can be read once: name '-' for one input only");
}

void refuse_folder_on_standard_output(const std::string &folder, const char *command)
{
    // Only the exact text "-" is refused, so a folder of that name can still be given as "./-".
    if (folder == "-")
        throw failure(exit_code::usage, std::string(command) +
                                            " writes a folder, which cannot go to standard output: name a folder "
                                            "with -o");
}

}  // namespace rptlink::cli
