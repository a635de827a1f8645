// What the command line hands the library and takes back: the host's lists, the object
// database, the templates, a report's kind told from its text, and the conversions, each
// writing into a staging folder and moving its outputs into place when complete.
#ifndef RPTLINK_CLI_HOST_H
#define RPTLINK_CLI_HOST_H

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "encoding.h"
#include "files.h"
#include "vrlista.h"

namespace rptlink::cli {

// A list of the list library, deleted with its scope.
class owned_list {
public:
    owned_list() : handle_(list2_create()) {}
    ~owned_list() { list2_delete(handle_); }
    owned_list(const owned_list &) = delete;
    owned_list &operator=(const owned_list &) = delete;
    rl_list get() const { return handle_; }

private:
    rl_list handle_;
};

// What a conversion's texts are written in: the report's encoding, which its documents and
// pages declare and the names it is handed are converted into, and the code page (--encoding)
// that a report, item list or database text that is not UTF-8 is read in.
struct conversion_text {
    report_text report;                      // UTF-8 until found otherwise
    const code_page *otherwise = nullptr;    // nullptr: windows-1252
    const code_page &code_page_otherwise() const;
};
// What a conversion is asked to find its texts' encoding from: the report's encoding found from
// its text, with --encoding's code page; a report of plain ASCII takes the encoding that the
// user's template (-t) declares, when it declares one of them.
struct conversion_text_request {
    std::string report, code_page_option;
    std::optional<std::string> chosen_template;
};

// The host's item list and name list, filled from a CSV item list, or without one from the
// report's own sheets when a report is named (said in a note), the object database attached when
// named, and the names by number for listings. The lists hold the names in the report's
// encoding, as the report's own text has them, and the database hands out its display names in
// it; name_of gives a name in UTF-8.
class host_lists {
public:
    host_lists(const std::optional<std::string> &items_csv, const std::optional<std::string> &object_db,
               const std::string &report = {}, const conversion_text &text = {});
    // The same with the report's encoding found (and said) while the item list, whose reading
    // does not depend on it, is read in a thread beside.
    host_lists(const std::optional<std::string> &items_csv, const std::optional<std::string> &object_db,
               const std::string &report, const conversion_text_request &text);
    // The item list and name list of the documents' links tables: item texts in the form the
    // host's list holds them, from which the tables take each item's whole name.
    rl_list items() const { return items_.get(); }
    // The object names, one per item, are the items' texts: the one list serves as both.
    rl_list names() const { return items_.get(); }
    // The item list with each name as the list gives it: for the page splits, whose pages show
    // it, and the earlier conversion, whose links show it whole.
    rl_list listed_items() const { return listed_items_.get(); }
    unsigned int odb_id() const { return odb_id_; }
    bool has_item_list() const { return has_item_list_; }
    std::size_t item_count() const { return by_number_.size(); }
    std::string name_of(long number) const;
    // A note, for a run that succeeded, when the items were taken from the report.
    void say_where_items_came_from() const;
    const conversion_text &text() const { return text_; }

private:
    struct read_ahead;
    void fill(const std::optional<std::string> &items_csv, const std::optional<std::string> &object_db,
              const std::string &report, read_ahead &ahead);
    // Every item goes into the lists here, in the text form the host's list holds: the names
    // come in UTF-8 and the lists get them in the report's encoding.
    void add_items(std::vector<std::pair<int, std::string>> rows, const text_encoding &encoding);
    conversion_text text_;
    owned_list items_, listed_items_;
    unsigned int odb_id_ = 0;  // no database attached: every caption comes from the item's text
    bool has_item_list_ = false;
    std::size_t names_beyond_encoding_ = 0;
    std::string taken_from_;  // the report the items were taken from
    std::vector<std::pair<int, std::string>> rows_;        // every item as given: number, name in UTF-8
    std::vector<std::pair<long, std::size_t>> by_number_;  // the first row of each number, by number
};

// A whole document written by the library into a staging folder beside its destination (or in
// the temporary folder for standard output, a device or a pipe), then moved into place (or
// copied into it) by finish(). Through a link, the file the link names is replaced.
class staged_document {
public:
    explicit staged_document(const std::string &destination);
    const std::string &path() const { return path_; }
    const staging_folder &folder() const { return staging_; }
    void finish();

private:
    std::string destination_;
    output_place place_;
    staging_folder staging_;
    std::string path_;
};

// The templates the library reads: one named with -t (a readable file that is not empty and no
// template of another kind; a warning when it declares another encoding than the report's), or
// the built-in one, written into the staging folder of the call and declaring the report's
// encoding.
enum class template_kind { item_page, item_report, navigation };
void require_template(const std::string &chosen, template_kind kind);
std::string template_path_for(const std::optional<std::string> &chosen, template_kind kind,
                              const std::string &staging_folder, const conversion_text &text = {});

// Reads and checks the item list before anything is converted: a failure when it is no item
// list or names an item twice, a warning when it holds no item. False when it holds none.
bool check_item_list(const std::string &items_csv, const std::string &code_page_option);

// What a file is, told from its text: a report of either kind (a project report in its table
// of contents or contract structure layout, or a part of one without its contents that holds
// the component design-data table), a document or page rptlink wrote (a marker line, or HTML
// from the first line on), or neither.
enum class report_kind { item, project_contents, project_contract, project_part, document, other, unreadable };
report_kind tell_report_kind(const std::string &path);
const char *report_kind_name(report_kind kind);
bool is_project(report_kind kind);

// Fails, as every command does, for a report that is empty (shown: the name the user gave it).
void refuse_empty_report(const std::string &report, const std::string &shown);
// Fails for a document or page that rptlink wrote, before anything loads it (a load would leave
// its part file beside the document).
void refuse_written_report(const std::string &report, const std::string &shown);

// Fails with what to use instead when an item report command is given a project report (whose
// contents heading cannot be mistaken) or a part of one, or a written document.
void require_item_report(const std::string &report, const char *command);
// The same for project-pages: fails for an item report and a written document.
void require_project_report(const std::string &report);
// Fails as the navigation conversion does when a project report (one with its contents heading)
// does not load, as when it was cut short: its pages would miss items or hold pieces of other
// pages. The load leaves its empty part file beside the report, as the conversion does; a load
// that cannot make that file tells nothing, and the report passes.
void require_loading_project_report(const std::string &report);
// What to use instead, for a project report command whose report failed to load or held no
// items, when the report is an item report (": this is an item report: use ..."), or a part of
// a project report; else "".
// A part of a project report may hold item pages and no contents heading, so the kind alone
// refuses nothing.
std::string item_report_hint(const std::string &report, const char *command);

// The page kinds in the host's lists (a sheet kind of the scanners).
const char *page_kind_name(int kind);

// One item of a page split: number, page kind, page file (in the destination folder), text.
struct page_row {
    std::string number;
    int kind = 0;
    std::string page;
    std::string text;
};

// Splits a report (an item report, or the item pieces of a project report) into pages in
// folder: the library writes them in a staging folder inside it, from where each is moved to
// the first free page name. Fails with the library's words when the split fails.
std::vector<page_row> split_into_pages(bool project, const std::string &report,
                                       const std::optional<std::string> &chosen_template, const std::string &folder,
                                       const host_lists &lists);

// The items that got links in an item report document, by kind of link.
struct link_counts {
    std::size_t design_data = 0, summary = 0, bulk = 0;  // the document's three anchor kinds
    std::size_t pages = 0, bulk_blocks = 0;              // the earlier conversion's two
};

// Writes an item report's document (the earlier conversion with legacy) to document ("-":
// standard output) and counts its linked items in one pass over it.
link_counts write_item_document(const std::string &report, const std::optional<std::string> &chosen_template,
                                const std::string &document, const host_lists &lists, bool legacy);

// The navigation tree that the library hands the host: chapters, their sections and report
// groups, and for each topic its title and anchor name.
struct tree_node {
    std::string text;
    std::vector<tree_node> children;
};
struct navigation_summary {
    std::vector<tree_node> tree;
    std::size_t topics = 0;
};

// Converts a project report into its navigation document at document ("-": standard output;
// empty: a scratch document that is removed) and returns its tree.
navigation_summary write_navigation(const std::string &report, const std::optional<std::string> &chosen_template,
                                    const std::string &document, const host_lists &lists);

// Prints a navigation tree, one entry a line, indented by depth, in double quotes so that
// trailing blanks show.
void print_tree(const std::vector<tree_node> &tree, int depth);

}  // namespace rptlink::cli

#endif
