// rptlink item-pages and rptlink project-pages: a report split into one HTML page per item.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "command.h"
#include "files.h"
#include "host.h"
#include "jobs.h"
#include "record.h"
#include "system.h"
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

// The folder the pages go to, made with its parents when it is not there; unless kept (the
// split done), the folders made are removed again when they are still empty.
class made_folder {
public:
    explicit made_folder(const std::string &path)
    {
        std::error_code error;
        for (std::filesystem::path part = to_path(path); !part.empty() && !std::filesystem::exists(part, error);
             part = part.parent_path())
            made_.push_back(part);
        make_folder(path, "output folder");
    }
    ~made_folder()
    {
        std::error_code ignored;
        for (const std::filesystem::path &part : made_)
            if (std::filesystem::is_empty(part, ignored) && !ignored)
                std::filesystem::remove(part, ignored);
    }
    made_folder(const made_folder &) = delete;
    made_folder &operator=(const made_folder &) = delete;
    void keep() { made_.clear(); }

private:
    std::vector<std::filesystem::path> made_;  // the deepest first
};

// The split in a job of its own (project or not, report, template, folder, item list, code
// page): its record is a line for each item (number, page kind, page file, text).
const job_work split_job{"pages", [](const std::vector<std::string> &arguments) {
                             const bool project = flag_of(arguments.at(0));
                             const std::string &report = arguments.at(1);
                             const std::optional<std::string> chosen_template = optional_of(arguments.at(2));
                             if (project)
                                 require_loading_project_report(report);
                             const host_lists lists(optional_of(arguments.at(4)), std::nullopt, report,
                                                    conversion_text_request{report, arguments.at(5), chosen_template});
                             std::string record;
                             const std::vector<page_row> rows =
                                 split_into_pages(project, report, chosen_template, arguments.at(3), lists);
                             if (!rows.empty())
                                 lists.say_where_items_came_from();
                             for (const page_row &row : rows) {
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
        app.add_option("-o,--output", folder_, "The folder the pages go to (made when it is not there)")
            ->required()
            ->check(a_name("-o", "folder"));
        add_template_option(app, template_, "item-page template");
        add_item_list_option(app, items_);
        add_encoding_option(app, encoding_);
    }
    int run() override
    {
        refuse_folder_on_standard_output(folder_, name());
        require_input_file(report_, "report");
        if (template_)
            require_template(*template_, template_kind::item_page);
        if (items_)
            require_input_file(*items_, "item list");
        const std::string report = report_ == "-" ? standard_input_as_file("report.txt") : report_;
        refuse_empty_report(report, report_);
        if (project_)
            require_project_report(report);
        else
            require_item_report(report, name());
        made_folder folder(folder_);

        progress_line progress;
        const job split{&split_job,
                        {flag_argument(project_), report, optional_argument(template_), folder_, optional_argument(items_),
                         encoding_},
                        {folder_}};
        // The library writes every page into the staging folder, then each is moved out to its
        // name: the count of pages written only grows, and those moved out are counted on top.
        std::size_t written = 0;
        const std::string record = run_job(split, [&] {
            progress.show([&] {
                const std::size_t staged = look_into_staging(folder_, false).pages;
                written = std::max(written, staged);
                return report_ + ": " + counted(written, "page") + " written" +
                       (staged < written ? ", " + std::to_string(written - staged) + " moved into place" : "");
            });
        });
        progress.clear();
        const auto rows = read_record(record);
        if (rows.empty())
            throw failure(exit_code::failed,
                          std::string("no items found in ") + in_quotes(report_) +
                              (project_ ? (item_report_hint(report, name()).empty() ? ": is this a project report?"
                                                                                    : item_report_hint(report, name()))
                                        : ": is this an item report?"));
        folder.keep();
        std::size_t pages = 0;
        const bool listing = current_verbosity() != verbosity::quiet;
        if (listing)
            std::printf("item\tkind\tpage\t%s\n", project_ ? "component" : "direct");
        for (const auto &row : rows) {
            const std::string &page = row.at(2);
            pages += !page.empty();
            if (listing)
                std::printf("%s\t%s\t%s\t%s\n", row.at(0).c_str(), page_kind_name(std::atoi(row.at(1).c_str())),
                            page.empty() ? "-" : page.c_str(), shown_text(row.at(3), project_).c_str());
        }
        if (listing)
            std::printf("%zu items, %zu pages written in %s\n", rows.size(), pages, folder_.c_str());
        flush_standard_output();
        return exit_code::done;
    }

private:
    bool project_;
    std::string report_, folder_;
    std::optional<std::string> template_, items_;
    std::string encoding_{default_code_page};
};

}  // namespace

std::unique_ptr<command> make_item_pages_command() { return std::make_unique<pages_command>(false); }
std::unique_ptr<command> make_project_pages_command() { return std::make_unique<pages_command>(true); }

}  // namespace rptlink::cli
