// rptlink: the command-line host of the library. Each subcommand calls the library's exports
// as the host application does; the library's own messages and this program's errors go to
// standard error, and the exit status is 0 on success and nonzero with a one-line reason.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"

// Declares every subcommand first, with its options bound to locals of main, then parses, then
// hands the filled locals to the one run_ function whose subcommand was given. The parser writes
// through references during app.parse, so those locals have to stay at this level and outlive the
// call. Wrong arguments leave through the first handler and a failing command through the second;
// otherwise the run_ function's return value is the exit status.
int main(int argc, char **argv)
{
    using namespace rptlink::cli;

    CLI::App app{"rptlink: linked HTML from the reports of the cost-estimating application"};
    app.set_version_flag("--version", std::string("rptlink ") + RPTLINK_VERSION);
    // Exactly one subcommand has to be given, so a bare call is a parse error and no two of the
    // parsed() tests below can both hold.
    app.require_subcommand(1);
    // Options are written alike on every platform ("-o", "--output", never "/o"), so that an
    // argument such as "/data/report.txt" stays a path in the Windows build as well.
    app.allow_windows_style_options(false);

    std::vector<std::string> kind_files;
    CLI::App *kind = app.add_subcommand("kind", "Tell each file's document kind from its first line");
    // The vector collects any number of files, and required() demands at least one, so run_kind
    // gets no empty list from here.
    kind->add_option("FILE", kind_files, "Files to examine")->required();

    std::string wrap_text;
    std::string wrap_page;
    CLI::App *wrap = app.add_subcommand("wrap", "Wrap a text file into a minimal HTML page");
    wrap->add_option("TEXT-FILE", wrap_text, "The text to wrap ('-' reads standard input)")->required();
    wrap->add_option("-o,--output", wrap_page, "The page to write")->required();

    item_pages_options pages;
    CLI::App *item_pages = app.add_subcommand("item-pages", "Split an item report into one HTML page per item");
    item_pages->add_option("REPORT", pages.report, "The item report")->required();
    item_pages->add_option("-o,--output", pages.directory, "The directory the pages go to")->required();
    // Optional: without it the member keeps the initial value item_pages_options gives it. No
    // default is filled in here; that is left to the command.
    item_pages->add_option("-t,--template", pages.template_path, "The item-page template (default: built in)");
    item_pages->add_option("--items", pages.items_csv, "The item list, a CSV file of number,name rows");

    // An object of its own, although item-pages uses the same type: each subcommand's options
    // write only to the object they were bound to.
    item_pages_options project;
    CLI::App *project_pages =
        app.add_subcommand("project-pages", "Split the item pieces of a project report into one HTML page per item");
    project_pages->add_option("REPORT", project.report, "The project report")->required();
    project_pages->add_option("-o,--output", project.directory, "The directory the pages go to")->required();
    project_pages->add_option("-t,--template", project.template_path, "The item-page template (default: built in)");
    project_pages->add_option("--items", project.items_csv, "The item list, a CSV file of number,name rows");

    item_doc_options doc;
    CLI::App *item_doc = app.add_subcommand("item-doc", "Write an item report as one HTML document with a links table");
    item_doc->add_option("REPORT", doc.report, "The item report")->required();
    item_doc->add_option("-o,--output", doc.document, "The document to write")->required();
    item_doc->add_option("-t,--template", doc.template_path, "The item-report HTML template (default: built in)");
    item_doc->add_option("--items", doc.items_csv, "The item list, a CSV file of number,name rows");
    // The handle is kept because the --legacy flag below has to name this option as the one it
    // excludes.
    CLI::Option *object_db = item_doc->add_option(
        "--object-db", doc.object_db, "An SQLite file with the items' display names (table object_attributes)");
    // The exclusion works in both directions and is settled while parsing, so run_item_doc does
    // not get both a database and the legacy flag from the command line.
    item_doc->add_flag("--legacy", doc.legacy, "Use the earlier conversion (anchors ITEM<number>, BULK<number>)")
        ->excludes(object_db);

    std::string scan_what;
    std::string scan_report;
    // An optional keeps "not given" apart from an empty argument.
    std::optional<std::string> scan_items;
    CLI::App *scan = app.add_subcommand(
        "scan", "Walk a report call by call: an item report's sheets or bulk runs, a project report's item pages");
    // The word is compared exactly, so "Sheets" is refused. The choice of scan_target further down
    // relies on this check, because it takes each word other than "sheets" and "bulks" for
    // "project"; a new word has to be added in both places.
    scan->add_option("WHAT", scan_what, "sheets, bulks or project")
        ->required()
        ->check(CLI::IsMember({"sheets", "bulks", "project"}));
    scan->add_option("REPORT", scan_report, "The report")->required();
    scan->add_option("--items", scan_items, "The item list, a CSV file of number,name rows");

    std::string sections_report;
    CLI::App *sections = app.add_subcommand(
        "sections", "Load a project report and show its sections and topic tree (the load leaves the empty "
                    "part file <base>.1p beside the report)");
    sections->add_option("REPORT", sections_report, "The project report")->required();

    nav_options nav;
    CLI::App *nav_command = app.add_subcommand("nav", "Convert a project report into its navigation document");
    nav_command->add_option("REPORT", nav.report, "The project report")->required();
    nav_command->add_option("-o,--output", nav.document, "The document to write")->required();
    nav_command->add_option("-t,--template", nav.template_path, "The navigation template (default: built in)");
    nav_command->add_option("--items", nav.items_csv, "The item list, a CSV file of number,name rows");
    nav_command->add_option("--object-db", nav.object_db,
                            "An SQLite file with the items' display names (table object_attributes)");
    // Without this flag run_nav passes a null pointer for the tree, so it has none to print or
    // delete.
    nav_command->add_flag("--tree", nav.print_tree, "Print the navigation tree of titles and anchor names");

    std::string extract_document;
    std::string extract_name;
    // Left empty, it makes run_extract write to standard output; with a value, that file is
    // truncated and written.
    std::optional<std::string> extract_output;
    CLI::App *extract = app.add_subcommand("extract", "Take one block out of a navigation document");
    extract->add_option("DOC", extract_document, "The navigation document")->required();
    extract->add_option("NAME", extract_name, "The block's title, anchor name or link target ('#' first)")->required();
    extract->add_option("-o,--output", extract_output, "The file to write the block to (default: standard output)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &error) {
        // Help and version requests arrive here as well, since CLI11 throws for them too. exit()
        // prints the fitting text and returns 0 for those two and a nonzero code for wrong
        // arguments.
        return app.exit(error);
    }

    try {
        // The order of these tests does not matter, since one subcommand at most was parsed. A new
        // subcommand needs a branch here besides its declaration above.
        if (kind->parsed())
            return run_kind(kind_files);
        if (wrap->parsed())
            return run_wrap(wrap_text, wrap_page);
        if (item_pages->parsed())
            return run_item_pages(pages);
        if (project_pages->parsed())
            return run_project_pages(project);
        if (item_doc->parsed())
            return run_item_doc(doc);
        if (scan->parsed()) {
            // "bulks" fails the first comparison and meets the second; "project" fails both and
            // takes the last value.
            const scan_target target = scan_what == "sheets"  ? scan_target::sheets
                                       : scan_what == "bulks" ? scan_target::bulks
                                                              : scan_target::project;
            return run_scan(target, scan_report, scan_items);
        }
        if (sections->parsed())
            return run_sections(sections_report);
        if (nav_command->parsed())
            return run_nav(nav);
        if (extract->parsed())
            return run_extract(extract_document, extract_name, extract_output);
    } catch (const std::exception &error) {
        // The program name and the line end are added here, so an exception's text should carry
        // neither.
        std::fprintf(stderr, "rptlink: %s\n", error.what());
        return 1;
    }
    // Reached only when none of the tests above matched the parsed subcommand, as when one is
    // declared without a branch.
    return 0;
}
