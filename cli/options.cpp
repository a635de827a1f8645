#include "command.h"

#include "files.h"
#include "voice.h"

namespace rptlink::cli {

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

void add_output_option(CLI::App &app, std::string &path, const char *what)
{
    app.add_option("-o,--output", path, std::string(what) + " ('-': standard output)")->required();
}

void add_optional_output_option(CLI::App &app, std::optional<std::string> &path, const char *what)
{
    app.add_option("-o,--output", path, what);
}

void add_template_option(CLI::App &app, std::optional<std::string> &path, const char *which)
{
    app.add_option("-t,--template", path, std::string("The ") + which + " (default: built in)");
}

void add_item_list_option(CLI::App &app, std::optional<std::string> &path)
{
    app.add_option("--items", path, "The item list, a CSV file of number,name rows under a header row");
}

void add_object_db_option(CLI::App &app, std::optional<std::string> &path)
{
    app.add_option("--object-db", path, "An SQLite file with the items' display names (table object_attributes)");
}

void add_voice_options(CLI::App &app)
{
    app.add_flag_callback("-q,--quiet", [] { current_verbosity() = verbosity::quiet; }, "Say nothing but errors");
    app.add_flag_callback("-v,--verbose", [] { current_verbosity() = verbosity::verbose; },
                          "Also say what was read and written");
}

void document_options::declare(CLI::App &app, const char *report_help, const char *template_which)
{
    app.add_option("REPORT", report, report_help)->required();
    add_output_option(app, document, "The document to write");
    add_template_option(app, template_path, template_which);
    add_item_list_option(app, items);
    add_object_db_option(app, object_db);
}

std::string document_options::check() const
{
    require_input_file(report, "report");
    for (const auto &[path, what] : {std::pair{template_path, "template"}, std::pair{items, "item list"},
                                     std::pair{object_db, "object database"}})
        if (path)
            require_input_file(*path, what);
    refuse_output_over_inputs(document, {report, template_path.value_or(""), items.value_or(""), object_db.value_or("")});
    return report == "-" ? standard_input_as_file("report.txt") : report;
}

const char *exit_code_text()
{
    return "Exit codes: 0 done; 1 a conversion failed or an input is not what the command converts; "
           "2 the command line is wrong (an unknown subcommand or option, a missing argument, an output "
           "that is one of the inputs); 3 an input is missing, unreadable or a folder; 130 interrupted "
           "(SIGINT, Ctrl-C); 143 terminated (SIGTERM, Ctrl-Break).";
}

}  // namespace rptlink::cli
