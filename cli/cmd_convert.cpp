// rptlink convert REPORT...: each report converted by its kind, in parallel processes, into a
// folder of its own in the output folder, with an index of everything converted.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>

#include "command.h"
#include "files.h"
#include "host.h"
#include "jobs.h"
#include "record.h"
#include "report_set.h"
#include "voice.h"

namespace rptlink::cli {

namespace {

namespace fs = std::filesystem;

// Converts one report into a staging folder, which replaces the report's folder when all of it
// is written. Its record: the kind, then "document" and "page" lines.
std::string convert_one(const std::string &report, const std::string &output, const std::string &folder_name,
                        const std::optional<std::string> &items, const std::optional<std::string> &object_db)
{
    std::string record;
    const report_kind kind = tell_report_kind(report);
    add_field(record, report_kind_name(kind));
    end_line(record);
    refuse_empty_report(report, report);
    if (kind == report_kind::unreadable)
        throw failure(exit_code::no_input, "cannot read the report " + in_quotes(report) + ": it is missing or empty");
    if (kind == report_kind::document)
        throw failure(exit_code::failed, in_quotes(report) + " is a document written by rptlink, not a report: skipped");
    if (kind == report_kind::project_part)
        throw failure(exit_code::failed, in_quotes(report) +
                                             " is a part of a project report without its contents, which has no "
                                             "navigation document: use 'rptlink project-pages': skipped");
    if (kind == report_kind::other)
        throw failure(exit_code::failed, in_quotes(report) +
                                             " is neither an item report (no item sheet) nor a project report (no "
                                             "contents heading): skipped");
    const host_lists lists(items, object_db, report);
    staging_folder staging(output);
    const std::string document = folder_name + "/" + folder_name + ".htm";
    const bool project = is_project(kind);
    if (project)
        write_navigation(report, std::nullopt, staging.file(folder_name + ".htm"), lists);
    else
        write_item_document(report, std::nullopt, staging.file(folder_name + ".htm"), lists, false);
    make_folder(staging.file("pages"), "page folder");  // relative names below are the index's links
    const std::vector<page_row> rows = split_into_pages(project, report, std::nullopt, staging.file("pages"), lists);
    add_field(record, "document");
    add_field(record, document);
    end_line(record);
    for (const page_row &row : rows) {
        if (row.page.empty())
            continue;
        add_field(record, "page");
        add_field(record, row.number);
        add_field(record, lists.name_of(std::atol(row.number.c_str())));
        add_field(record, page_kind_name(row.kind));
        add_field(record, folder_name + "/pages/" + row.page);
        end_line(record);
    }
    swap_folder_into_place(staging.path(), output + separator + folder_name);
    lists.say_where_items_came_from();
    return record;
}

// What a conversion says with -v names its staging folder: the run names the final paths instead.
struct details_withheld {
    const verbosity was = current_verbosity();
    details_withheld() { current_verbosity() = std::min(was, verbosity::normal); }
    ~details_withheld() { current_verbosity() = was; }
};

// Folder names after the reports, made distinct: "x", "x-2", ...
std::vector<std::string> folder_names(const std::vector<std::string> &reports)
{
    std::vector<std::string> names;
    std::set<std::string> taken{"index.html"};
    for (const std::string &report : reports) {
        std::string stem = report == "-" ? "standard-input" : stem_of(report);
        if (stem.empty() || stem.starts_with('.'))
            stem = "report" + stem;
        std::string name = stem;
        for (int n = 2; taken.count(name); ++n)
            name = stem + "-" + std::to_string(n);
        taken.insert(name);
        names.push_back(name);
    }
    return names;
}

bool lies_within(const std::string &path, const std::string &folder)
{
    std::error_code error;
    const fs::path file = fs::weakly_canonical(path, error), base = fs::weakly_canonical(folder, error);
    const auto [end, rest] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    (void)rest;
    return end == base.end();
}

class convert_command : public command {
public:
    const char *name() const override { return "convert"; }
    const char *summary() const override
    {
        return "Convert reports by their kind, many at once: each into a folder of its own (its linked or "
               "navigation document and its item pages), with an index.html of them all";
    }
    void declare(CLI::App &app) override
    {
        app.add_option("REPORT", reports_, "The reports (item reports and project reports, '-': standard input)")
            ->required();
        app.add_option("-o,--output", output_, "The output folder (made when it is not there; default: .)")
            ->check(a_name("-o", "folder"));
        app.add_option("-j,--jobs", parallel_, "Reports converted at once, in processes of their own (default: the "
                                               "number of cores)")
            ->check(whole_number_at_least_one("-j"));
        add_item_list_option(app, items_);
        add_object_db_option(app, object_db_);
        app.add_flag("--json", json_, "Print one JSON object per report (paths, counts, result, message)");
    }
    int run() override
    {
        const auto started = std::chrono::steady_clock::now();
        refuse_folder_on_standard_output(output_, "convert");
        refuse_standard_input_twice(reports_);
        for (const auto &[path, what] : {std::pair{items_, "item list"}, std::pair{object_db_, "object database"}})
            if (path)
                require_input_file(*path, what);
        std::vector<std::string> inputs = reports_;
        inputs.push_back(items_.value_or(""));
        inputs.push_back(object_db_.value_or(""));
        refuse_output_over_inputs(output_ + "/index.html", inputs);
        const std::vector<std::string> names = folder_names(reports_);
        for (std::size_t i = 0; i < reports_.size(); ++i)
            for (const std::string &input : inputs)
                if (!input.empty() && input != "-" && lies_within(input, output_ + "/" + names[i]))
                    throw failure(exit_code::usage, "the input " + in_quotes(input) + " lies in the folder " +
                                                        in_quotes(output_ + "/" + names[i]) +
                                                        " that the conversion replaces: name another output folder");
        make_folder(output_, "output folder");
        // Said here: the jobs keep their details to themselves.
        remove_leftovers_of_ended_runs(output_);

        std::vector<converted_report> converted(reports_.size());
        std::vector<job> jobs;
        std::vector<std::string> read_from(reports_);  // standard input's copy for "-"
        for (std::size_t i = 0; i < reports_.size(); ++i) {
            converted[i].report = reports_[i];
            std::string &report = read_from[i];
            try {
                require_input_file(report, "report");
                if (report == "-") {
                    report = standard_input_as_file(names[i] + ".txt");
                    refuse_empty_report(report, "-");
                }
            } catch (const failure &error) {
                converted[i].result = "failed";
                converted[i].message = error.what();
                converted[i].exit_code = error.exit_code;
                jobs.push_back({});
                continue;
            }
            jobs.push_back({[this, report, name = names[i]] {
                                const details_withheld withheld;
                                return convert_one(report, output_, name, items_, object_db_);
                            },
                            {output_}});
        }
        std::vector<job> runnable;
        std::vector<std::size_t> which;
        for (std::size_t i = 0; i < jobs.size(); ++i)
            if (jobs[i].work) {
                runnable.push_back(jobs[i]);
                which.push_back(i);
            }

        progress_line progress;
        std::size_t finished = 0, pages_done = 0, pages_shown = 0;
        run_jobs(
            runnable, parallel_.value_or(default_parallel_jobs()),
            [&](std::size_t k, const job_outcome &outcome) {
                converted_report &r = converted[which[k]];
                ++finished;
                if (outcome.exit_code != exit_code::done) {
                    r.result = outcome.payload.find(": skipped") != std::string::npos ? "skipped" : "failed";
                    r.message = outcome.payload;
                    r.exit_code = outcome.exit_code;
                    r.kind = report_kind_name(tell_report_kind(read_from[which[k]]));
                    return;
                }
                std::set<std::string> items;
                for (const auto &line : read_record(outcome.payload)) {
                    if (line.size() == 1) {
                        r.kind = line[0];
                    } else if (line[0] == "document") {
                        r.documents.push_back(line[1]);
                        r.folder = fs::path(line[1]).parent_path().string();
                    } else if (line[0] == "page") {
                        r.pages.push_back({line[1], line[2], line[3], line[4]});
                        items.insert(line[1]);
                    }
                }
                r.items = items.size();
                pages_done += r.pages.size();
                for (const std::string &document : r.documents)
                    say_detail("wrote " + in_quotes(output_ + "/" + document));
                say_detail("wrote " + counted(r.pages.size(), "page") + " in " + in_quotes(output_ + "/" + r.folder + "/pages"));
            },
            [&] {
                // The pages of the reports still converting are in their staging folders; a report
                // whose folder has moved into place but is not yet counted keeps the count as it was.
                pages_shown = std::max(pages_shown, pages_done + look_into_staging(output_, false).pages);
                progress.show(std::to_string(finished) + " of " + std::to_string(runnable.size()) +
                              " reports converted, " + counted(pages_shown, "page"));
            });
        progress.clear();

        write_output(output_ + "/index.html", index_page(converted));
        stop_if_interrupted();

        int code = exit_code::done;
        std::size_t items = 0, pages = 0, failed = 0;
        for (const converted_report &r : converted) {
            code = std::max(code, r.exit_code);
            items += r.items;
            pages += r.pages.size();
            if (r.result != "done") {
                ++failed;
                if (!json_)
                    say_error(r.message);
            }
        }
        if (json_)
            std::fputs(json_lines(converted, output_).c_str(), stdout);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        char timing[32];
        std::snprintf(timing, sizeof timing, "%.1f s", seconds);
        const std::string summary = counted(converted.size(), "report") + ", " +
                                    std::to_string(converted.size() - failed) + " converted, " + std::to_string(failed) +
                                    " failed or skipped; " + counted(items, "item") + ", " + counted(pages, "page") +
                                    "; " + timing;
        if (json_) {
            say_note(summary);
        } else if (current_verbosity() != verbosity::quiet) {
            for (const converted_report &r : converted)
                if (r.result == "done")
                    std::printf("%s: %s, %s, %s in %s\n", r.report.c_str(), r.kind.c_str(), counted(r.items, "item").c_str(),
                                counted(r.pages.size(), "page").c_str(), (output_ + "/" + r.folder).c_str());
            std::printf("%s\n%s/index.html\n", summary.c_str(), output_.c_str());
        }
        flush_standard_output();
        return code;
    }

private:
    std::vector<std::string> reports_;
    std::string output_ = ".";
    std::optional<int> parallel_;
    std::optional<std::string> items_, object_db_;
    bool json_ = false;
};

}  // namespace

std::unique_ptr<command> make_convert_command() { return std::make_unique<convert_command>(); }

}  // namespace rptlink::cli
