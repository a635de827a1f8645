// rptlink item-pages and rptlink project-pages: a report split into one HTML page per item.
#include <cstdio>

#include "command.h"
#include "files.h"
#include "host.h"
#include "jobs.h"
#include "record.h"
#include "voice.h"

namespace rptlink::cli {

namespace {

// An item's text as one line: an item report's direct text shows its direct cost (its first
// line), a project report's component text its lines joined by " / ".
std::string shown_text(std::string text, bool project)
{
    if (!project)
        return text.substr(0, text.find('\n'));
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 3))
        text.replace(at, 1, " / ");
    return text;
}

// The split in a job of its own (project or not, report, template, folder, item list): its
// record is a line for each item (number, page kind, page file, text).
const job_work split_job{"pages", [](const std::vector<std::string> &arguments) {
                             const host_lists lists(optional_of(arguments.at(4)), std::nullopt);
                             std::string record;
                             for (const page_row &row : split_into_pages(flag_of(arguments.at(0)), arguments.at(1),
                                                                         optional_of(arguments.at(2)), arguments.at(3),
                                                                         lists)) {
                                 add_field(record, row.number);
                                 add_field(record, std::to_string(row.kind));
                                 add_field(record, row.page);
                                 add_field(record, row.text);
                                 end_line(record);
                             }
                             return record;
                         }};

class pages_command : public command {
public:
    explicit pages_command(bool project) : project_(project) {}
    const char *name() const override { return project_ ? "project-pages" : "item-pages"; }
    const char *summary() const override
    {
        return project_ ? "Split the item pieces of a project report into one HTML page per item"
                        : "Split an item report into one HTML page per item";
    }
    void declare(CLI::App &app) override
    {
        app.add_option("REPORT", report_, project_ ? "The project report ('-': standard input)"
                                                   : "The item report ('-': standard input)")
            ->required();
        app.add_option("-o,--output", folder_, "The folder the pages go to (made when it is not there)")->required();
        add_template_option(app, template_, "item-page template");
        add_item_list_option(app, items_);
    }
    int run() override
    {
        require_input_file(report_, "report");
        if (template_)
            require_input_file(*template_, "template");
        if (items_)
            require_input_file(*items_, "item list");
        const std::string report = report_ == "-" ? standard_input_as_file("report.txt") : report_;
        if (!project_)
            require_item_report(report, name());
        make_folder(folder_, "output folder");

        progress_line progress;
        const job split{&split_job,
                        {flag_argument(project_), report, optional_argument(template_), folder_, optional_argument(items_)},
                        {folder_}};
        const std::string record = run_job(split, [&] {
            const staging_contents staged = look_into_staging(folder_, false);
            progress.show(report_ + ": " + std::to_string(staged.pages) + " pages written, " +
                          std::to_string(staged.files) + " part files");
        });
        progress.clear();
        const auto rows = read_record(record);
        if (rows.empty())
            throw failure(exit_code::failed,
                          std::string("no items found in ") + in_quotes(report_) +
                              (project_ ? (item_report_hint(report, name()).empty() ? ": is this a project report?"
                                                                                    : item_report_hint(report, name()))
                                        : ": is this an item report?"));
        std::size_t pages = 0;
        const bool listing = current_verbosity() != verbosity::quiet;
        for (const auto &row : rows) {
            const std::string &page = row.at(2);
            pages += !page.empty();
            if (listing)
                std::printf("%s\t%s\t%s\t%s\n", row.at(0).c_str(), row.at(1).c_str(), page.empty() ? "-" : page.c_str(),
                            shown_text(row.at(3), project_).c_str());
        }
        if (listing)
            std::printf("%zu items, %zu pages written in %s\n", rows.size(), pages, folder_.c_str());
        std::fflush(stdout);
        return exit_code::done;
    }

private:
    bool project_;
    std::string report_, folder_;
    std::optional<std::string> template_, items_;
};

}  // namespace

std::unique_ptr<command> make_item_pages_command() { return std::make_unique<pages_command>(false); }
std::unique_ptr<command> make_project_pages_command() { return std::make_unique<pages_command>(true); }

}  // namespace rptlink::cli
