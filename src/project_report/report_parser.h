// The stages of a project report load. Each reads the report from where the one before
// stopped, adds its sections to the table and returns 0 or a load result code. A section's
// record is added when its scan begins and starts at the report's position then; every page
// line read in the scan is counted, the one that ends it included; a section that ends at a
// line ends where that line starts, and the report stays after that line.
#ifndef RPTLINK_PROJECT_REPORT_REPORT_PARSER_H
#define RPTLINK_PROJECT_REPORT_REPORT_PARSER_H

#include <string>
#include <string_view>

#include "report_stream.h"
#include "section_table.h"

namespace rptlink {

class report_parser {
public:
    // Opens the report a second time, for the contents; a test may pass its own.
    using reopen_function = report_stream (*)(const std::string &path);

    report_parser(report_stream &report, std::string base_path, section_records &table,
                  reopen_function reopen = report_stream::open)
        : report_(report), base_path_(std::move(base_path)), table_(table), reopen_(reopen)
    {
    }

    // The title page, then the contract structure or the table of contents, the report
    // groups and the appendices.
    int parse();

private:
    // Title page, contents and project chapters.
    int read_title_page();
    int add_contract_structure();
    int add_contents();
    int parse_contract_structure();
    int parse_table_of_contents();
    int open_contents_reader(report_stream &reader) const;
    // Adds a section that ends at the page showing page, or, when page is empty or the page
    // line shows no number, at a page whose next four lines hold no text. False at the end
    // of the report.
    bool locate_section_end(std::string title, const std::string &page);

    // Report groups, appendices, input statistics and bar charts.
    int parse_report_groups();
    int add_report_group(const std::string &entry, bool &report_ended);
    int parse_appendices();
    int add_appendix(char letter, bool &another_follows);
    int add_input_statistics();
    void add_bar_charts();

    section_entry &add_section(std::string_view name, char category);
    // Reads lines up to a page line that ends_here accepts, counting the page lines into the
    // current record; the record then ends at that page line. False at the end of the report.
    template <typename Test>
    bool scan_to_page_line(Test ends_here);

    report_stream &report_;
    std::string base_path_;
    section_records &table_;
    reopen_function reopen_;
    int section_counter_ = 1;
};

template <typename Test>
bool report_parser::scan_to_page_line(Test ends_here)
{
    for (;;) {
        if (!report_.read_to_page_line())
            return false;
        ++table_.current().page_count;
        if (ends_here(std::string_view(report_.line()))) {
            table_.current().end_pos = report_.line_start();
            return true;
        }
    }
}

// The name of an appendix section from its printed title.
std::string map_appendix_title(std::string_view title);

}  // namespace rptlink

#endif
