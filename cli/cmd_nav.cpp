// rptlink nav: a project report converted into its navigation document; rptlink sections: the
// navigation tree that the conversion hands a host, for each of several reports.
#include <cstdio>

#include "command.h"
#include "files.h"
#include "host.h"
#include "jobs.h"
#include "record.h"
#include "voice.h"

namespace rptlink::cli {

namespace {

// Writes the tree in preorder: a node's line comes before those of its children, which go one
// level deeper. The depth field is thus enough to tell the nesting from a flat list: a node "A"
// with one child "B" becomes the lines (0, A) and (1, B).
void add_tree(std::string &record, const std::vector<tree_node> &tree, int depth)
{
    for (const tree_node &node : tree) {
        add_field(record, std::to_string(depth));
        add_field(record, node.text);
        end_line(record);
        add_tree(record, node.children, depth + 1);
    }
}

// The conversion in a job of its own (report, template, document, item list, object database,
// code page):
// its record is the topic count, then the tree's entries.
const job_work navigation_job{"nav", [](const std::vector<std::string> &arguments) {
                                  // The places read here must match the argument list that
                                  // convert_in_job builds; a change to one needs the same change
                                  // in the other. at() throws when the list is too short.
                                  const std::string &report = arguments.at(0), &document = arguments.at(2);
                                  const std::optional<std::string> chosen_template = optional_of(arguments.at(1));
                                  // A scratch conversion (sections) has no links table to fill.
                                  const host_lists &lists = held_to_the_end<host_lists>(
                                      optional_of(arguments.at(3)), optional_of(arguments.at(4)),
                                      document.empty() ? std::string() : report,
                                      conversion_text_request{report, arguments.at(5), chosen_template});
                                  // The conversion takes the host lists as an argument, so they
                                  // have to be built first and still be there while it runs. An
                                  // empty document name is passed on unchanged.
                                  const navigation_summary &summary = held_to_the_end<navigation_summary>(
                                      write_navigation(report, chosen_template, document, lists));
                                  lists.say_where_items_came_from();
                                  std::string record;
                                  // The count stands alone on the first line, which is why the
                                  // readers of this record start the tree at index 1.
                                  add_field(record, std::to_string(summary.topics));
                                  end_line(record);
                                  // Starting at depth 0 gives the top entries the field "0", the
                                  // text by which sections_command recognizes a chapter.
                                  add_tree(record, summary.tree, 0);
                                  return record;
                              }};

// Returns the record as one text, still to be taken apart with read_record. A failure from the job
// is not caught here: both callers catch it and add their hint to the message.
std::string convert_in_job(const std::string &report, const std::optional<std::string> &chosen_template,
                           const std::string &document, const std::optional<std::string> &items,
                           const std::optional<std::string> &object_db, const std::string &code_page)
{
    // An empty name and "-" name no file whose parent could be taken, so the current folder stands
    // in. The same folder is given to the job and measured for the progress line.
    const std::string folder = document.empty() || document == "-" ? "." : parent_folder_of(document);
    progress_line progress;
    const job conversion{&navigation_job,
                         {report, optional_argument(chosen_template), document, optional_argument(items),
                          optional_argument(object_db), code_page},
                         {folder}};
    const std::string record = run_job(conversion, [&] {
        // With no named document there is no growing output to report on, so the callback leaves
        // the progress line alone.
        if (document.empty() || document == "-")
            return;
        // A megabyte is counted as 1,000,000 bytes here, not 1,048,576.
        progress.show(
            [&] { return report + ": " + std::to_string(look_into_staging(folder, true).bytes / 1000000) + " MB written"; });
    });
    return record;
}

// Prints parsed record lines as an indented list of quoted titles, two spaces to a level. The
// indent shifts the whole tree: with 1, an entry of depth 1 starts after four spaces. The depth
// must be a number that is not negative once shifted, since it becomes a string length.
void print_tree_record(const std::vector<std::vector<std::string>> &lines, int indent)
{
    // Index 0 holds the topic count. A record with that line alone, or with no lines, prints
    // nothing.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const int depth = std::stoi(lines[i].at(0)) + indent;
        std::printf("%s\"%s\"\n", std::string(static_cast<std::size_t>(depth) * 2, ' ').c_str(), lines[i].at(1).c_str());
    }
}

class nav_command : public command {
public:
    const char *name() const override { return "nav"; }
    const char *summary() const override { return "Convert a project report into its navigation document"; }
    void declare(CLI::App &app) override
    {
        options_.declare(app, "The project report ('-': standard input)", "navigation template");
        app.add_flag("--tree", print_tree_, "Print the navigation tree of titles and anchor names");
    }
    int run() override
    {
        // From here on there are two names: report is the path to read, and options_.report is
        // what the user typed, which differs for "-" and is the one to show in messages.
        const std::string report = options_.check();
        refuse_empty_report(report, options_.report);
        refuse_written_report(report, options_.report);
        std::string record;
        // The failure is thrown anew with its exit code unchanged, so the hint alters the message
        // but not the status a script sees.
        try {
            record = convert_in_job(report, template_, document_, items_, object_db_, options_.encoding);
        } catch (const failure &error) {
            throw failure(error.exit_code, error.what() + item_report_hint(report, name()));
        }
        // When the document itself goes to standard output, the tree and the closing message are
        // both held back, as they would end up inside it. --tree then prints nothing. Quiet mode
        // drops the message but still prints a tree that was asked for.
        const bool to_standard_output = is_standard_output(document_);
        if (print_tree_ && !to_standard_output)
            print_tree_record(read_record(record), 0);  // the tree's lines are read only to be printed
        if (!to_standard_output && current_verbosity() != verbosity::quiet)
            std::printf("document written to %s\n", document_.c_str());
        flush_standard_output();
        return exit_code::done;
    }

private:
    document_options options_;
    // These are references into options_ of the same object. A copied command would still refer to
    // the options of the one it was copied from.
    const std::string &document_ = options_.document;
    const std::optional<std::string> &template_ = options_.template_path, &items_ = options_.items,
                                     &object_db_ = options_.object_db;
    bool print_tree_ = false;
};

class sections_command : public command {
public:
    const char *name() const override { return "sections"; }
    const char *summary() const override
    {
        return "Show each project report's chapters, sections and topics as the navigation document has them "
               "(the load leaves the empty part file <base>.1p beside the report)";
    }
    void declare(CLI::App &app) override
    {
        app.add_option("REPORT", reports_, "The project reports ('-': standard input)")->required();
    }
    int run() override
    {
        // Checked for the whole list before the first report is opened, so a repeated "-" stops
        // the run before there is any output.
        refuse_standard_input_twice(reports_);
        int code = exit_code::done;
        // A failure ends the work on its own report: it is said at once and the loop goes on to
        // the next name.
        for (const std::string &named : reports_) {
            try {
                require_input_file(named, "report");
                const std::string report = named == "-" ? standard_input_as_file("report.txt") : named;
                refuse_empty_report(report, named);
                refuse_written_report(report, named);
                std::vector<std::vector<std::string>> lines;
                try {
                    // The empty document name asks for a scratch conversion, which also turns off
                    // the progress line. No template, item list or object database is passed, and
                    // the code page is the default.
                    lines = read_record(convert_in_job(report, std::nullopt, "", std::nullopt, std::nullopt,
                                                               std::string(default_code_page)));
                } catch (const failure &error) {
                    throw failure(error.exit_code, error.what() + item_report_hint(report, name()));
                }
                std::size_t chapters = 0;
                // Each comparison adds 0 or 1, so entries of depths 0, 1, 1, 0 make two chapters.
                for (std::size_t i = 1; i < lines.size(); ++i)
                    chapters += lines[i].at(0) == "0";
                std::printf("%s: %s, %zu chapters, %s topics\n", named.c_str(),
                            report_kind_name(tell_report_kind(report)), chapters, lines.at(0).at(0).c_str());
                // The indent of 1 sets the chapters two spaces in, below the report's own line.
                print_tree_record(lines, 1);
                // Flushed per report so that a listing is out before an error about the next
                // report is said.
                flush_standard_output();
            } catch (const failure &error) {
                say_error(error.what());
                // Keeps the highest code met: failures with codes 3 and then 2 end the run with 3.
                code = std::max(code, error.exit_code);
            }
        }
        return code;
    }

private:
    std::vector<std::string> reports_;
};

}  // namespace

std::unique_ptr<command> make_nav_command() { return std::make_unique<nav_command>(); }
std::unique_ptr<command> make_sections_command() { return std::make_unique<sections_command>(); }

}  // namespace rptlink::cli
