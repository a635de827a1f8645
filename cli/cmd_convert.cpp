// rptlink convert REPORT|FOLDER...: each report converted by its kind, in parallel processes,
// into a folder of its own in the output folder (folders of reports mirrored), with an index of
// everything converted. A re-run converts again only what changed since the manifest was written;
// --shard K/N converts one of N slices, for N jobs that share one output folder.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "archive_walk.h"
#include "command.h"
#include "content_hash.h"
#include "default_item_page_template.h"
#include "default_item_report_template.h"
#include "default_navigation_template.h"
#include "files.h"
#include "host.h"
#include "jobs.h"
#include "manifest.h"
#include "record.h"
#include "report_set.h"
#include "system.h"
#include "voice.h"

namespace rptlink::cli {

namespace {

namespace fs = std::filesystem;

// A path relative to the output folder ('/' between its parts) as the system writes it.
std::string native(const std::string &relative)
{
    std::string path = relative;
    std::replace(path.begin(), path.end(), '/', separator[0]);
    return path;
}

std::string under(const std::string &output, const std::string &relative)
{
    return join_path(output, native(relative));
}

std::string parent_of(const std::string &relative)
{
    const std::size_t slash = relative.rfind('/');
    return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

std::string leaf_of(const std::string &relative) { return relative.substr(relative.rfind('/') + 1); }

// Which report a folder is for: the report's path relative to the output folder, so that it
// stays the same from any working folder and on any machine that mounts both alike (without
// case on Windows).
std::string key_of(const std::string &report, const fs::path &output_base, const fs::path &working_folder)
{
    if (report == "-")
        return "-";
    const fs::path named = to_path(report);
    std::error_code error;
    // (The working folder is asked once a run, not once a report.)
    const fs::path file = (named.is_absolute()                                 ? named
                           : named.has_root_name() || named.has_root_directory() ? fs::absolute(named, error)
                                                                                 : working_folder / named)
                              .lexically_normal();
    const fs::path relative = file.lexically_relative(output_base);
    std::string key = generic_from_path(relative.empty() ? file : relative);
    while (key.size() > 1 && key.back() == '/')
        key.pop_back();  // a folder named with a separator at its end
    return as_compared(key);  // on Windows, "Reports" and "reports" are one folder
}

// The shard that converts a report: by its key, so that a report stays in its slice as the
// archive grows.
int shard_of(const std::string &key, int shards)
{
    content_hash hash;
    hash.add(key);
    return static_cast<int>(hash.value() % static_cast<std::uint64_t>(shards)) + 1;
}

// Converts one report into a staging folder beside its folder, which replaces the folder when
// all of it is written, if the folder is not there or is one that rptlink made for this report
// (or for a report gone from the archive). Its record: the kind, then "document" and "page" lines.
std::string convert_one(const std::string &report, const std::string &output, const std::string &folder,
                        const std::string &key, const std::vector<std::string> &replaceable,
                        const std::optional<std::string> &items, const std::optional<std::string> &object_db,
                        const std::string &code_page, bool empty_item_list)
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
    // An empty item list given is no list, and no items are taken from the report either.
    const host_lists &lists = held_to_the_end<host_lists>(items, object_db, empty_item_list ? std::string() : report,
                                                conversion_text_request{report, code_page, std::nullopt});
    const std::string parent = parent_of(folder).empty() ? output : under(output, parent_of(folder));
    const std::string leaf = leaf_of(folder);
    staging_folder staging(parent);
    show_in_messages_as(staging.path(), under(output, folder));
    const bool project = is_project(kind);
    if (project)
        write_navigation(report, std::nullopt, staging.file(leaf + ".htm"), lists);
    else
        write_item_document(report, std::nullopt, staging.file(leaf + ".htm"), lists, false);
    make_folder(staging.file("pages"), "page folder");  // relative names below are the index's links
    const std::vector<page_row> rows = split_into_pages(project, report, std::nullopt, staging.file("pages"), lists);
    write_folder_mark(staging.path(), key);
    add_field(record, "document");
    add_field(record, folder + "/" + leaf + ".htm");
    end_line(record);
    for (const page_row &row : rows) {
        if (row.page.empty())
            continue;
        add_field(record, "page");
        add_field(record, row.number);
        add_field(record, lists.name_of(std::atol(row.number.c_str())));
        add_field(record, page_kind_name(row.kind));
        add_field(record, folder + "/pages/" + row.page);
        end_line(record);
    }
    const std::string destination = under(output, folder);
    std::error_code error;
    if (fs::exists(fs::symlink_status(to_path(destination), error))) {
        const std::optional<std::string> made_for = key_of_marked_folder(destination);
        if (!made_for || std::find(replaceable.begin(), replaceable.end(), *made_for) == replaceable.end())
            throw failure(exit_code::failed, in_quotes(destination) +
                                                 " appeared during the run and is not a folder rptlink made for " +
                                                 in_quotes(report) + ": left as it is");
    }
    swap_folder_into_place(staging.path(), destination);
    lists.say_where_items_came_from();
    return record;
}

// What a conversion says with -v names its staging folder: the run names the final paths instead.
struct details_withheld {
    const verbosity was = current_verbosity();
    details_withheld() { current_verbosity() = std::min(was, verbosity::normal); }
    ~details_withheld() { current_verbosity() = was; }
};

// The reports whose marked folder a report's conversion may replace, as one job argument (the
// keys are paths, which hold no line end).
std::string joined_keys(const std::vector<std::string> &keys)
{
    std::string joined;
    for (const std::string &key : keys)
        joined += key + "\n";
    return joined;
}

std::vector<std::string> keys_of(const std::string &joined)
{
    std::vector<std::string> keys;
    for (std::size_t from = 0, end; (end = joined.find('\n', from)) != std::string::npos; from = end + 1)
        keys.push_back(joined.substr(from, end - from));
    return keys;
}

// The job of one report: report, output folder, folder, key, the keys it may replace, item
// list, object database, code page, whether the item list given is empty.
const job_work convert_report{"convert-report", [](const std::vector<std::string> &arguments) {
                                  const details_withheld withheld;
                                  return convert_one(arguments.at(0), arguments.at(1), arguments.at(2), arguments.at(3),
                                                     keys_of(arguments.at(4)), optional_of(arguments.at(5)),
                                                     optional_of(arguments.at(6)), arguments.at(7),
                                                     flag_of(arguments.at(8)));
                              }};

// The stem a report's folder is named after.
std::string stem_for(const walked_report &input)
{
    std::string stem = input.path == "-" ? "standard-input" : stem_of(input.path);
    if (stem.empty() || stem.starts_with('.'))
        stem = "report" + stem;
    return input.mirror.empty() ? stem : input.mirror + "/" + stem;
}

// What a run knows of one report before it converts anything.
struct planned_report {
    walked_report input;
    std::string key;
    std::string folder;  // relative to the output folder
    std::string note;    // why the folder is not the report's first name
    std::vector<std::string> replaceable;  // the reports whose marked folder there may be replaced
    std::string report_hash;
    const manifest_entry *prior = nullptr;
    bool mine = true;
    bool marked_for_it = false;  // the folder is there and holds the mark of this report
};

// Calls work(i) for i = 0 .. count - 1 in up to `threads` threads.
void in_threads(std::size_t count, int threads, const std::function<void(std::size_t)> &work)
{
    std::atomic<std::size_t> next{0};
    const auto some = [&] {
        for (std::size_t i; (i = next++) < count;)
            work(i);
    };
    const std::size_t helpers_wanted = std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), count / 8 + 1);
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < helpers_wanted; ++t)
        helpers.emplace_back(some);
    some();
    for (std::thread &helper : helpers)
        helper.join();
}

// The folder names of the reports, in their order, alike in every shard: the report's name
// (in its mirrored folders), else the first of "x-2", "x-3", ... that no other report of the
// run, no folder of mirrored reports, no report kept from earlier runs and nothing of the
// user's holds. A folder that rptlink made for the same report, or for a report gone from the
// archive, is the report's to replace.
void name_folders(std::vector<planned_report> &plan, const std::string &output, const std::set<std::string> &gone,
                  const std::set<std::string> &kept_folders, int threads)
{
    // What stands at each report's first name, looked at in threads: most are there already.
    std::vector<std::optional<std::string>> first_marks(plan.size());
    std::vector<char> first_there(plan.size(), 0);
    in_threads(plan.size(), threads, [&](std::size_t i) {
        const std::string path = under(output, stem_for(plan[i].input));
        std::error_code error;
        first_there[i] = fs::exists(fs::symlink_status(to_path(path), error));
        if (first_there[i])
            first_marks[i] = key_of_marked_folder(path);
    });
    std::size_t index = 0;
    std::set<std::string> taken{as_compared("index.html")}, holding;
    for (const std::string &folder : kept_folders)
        taken.insert(as_compared(folder));
    for (const planned_report &p : plan)
        for (std::string parent = p.input.mirror; !parent.empty(); parent = parent_of(parent))
            holding.insert(as_compared(parent));
    for (planned_report &p : plan) {
        const std::size_t i = index++;
        const std::string stem = stem_for(p.input);
        std::string first_why;
        for (int n = 1;; ++n) {
            const std::string name = n == 1 ? stem : stem + "-" + std::to_string(n);
            std::string why;
            if (taken.count(as_compared(name))) {
                why = "the folder of another report";
            } else if (holding.count(as_compared(name))) {
                why = "the folder of other reports' folders";
            } else {
                const std::string path = under(output, name);
                std::error_code error;
                if (n == 1 ? first_there[i] : fs::exists(fs::symlink_status(to_path(path), error))) {
                    const std::optional<std::string> made_for = n == 1 ? first_marks[i] : key_of_marked_folder(path);
                    p.marked_for_it = made_for == p.key;
                    if (made_for && (*made_for == p.key || gone.count(*made_for)))
                        p.replaceable = {*made_for, p.key};
                    else
                        why = made_for ? "the folder of another report" : "not a folder rptlink made for this report";
                }
            }
            if (why.empty()) {
                p.folder = name;
                taken.insert(as_compared(name));
                if (n > 1)
                    p.note = in_quotes(under(output, stem)) + " is " + first_why + ": its outputs go to " +
                             in_quotes(under(output, name));
                p.replaceable.push_back(p.key);
                break;
            }
            if (n == 1)
                first_why = why;
        }
    }
}

// The names in a folder.
std::set<std::string> names_in(const std::string &folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(to_path(folder), error), end; !error && entry != end; entry.increment(error))
        names.insert(from_path(entry->path().filename()));
    return names;
}

// Whether the outputs a manifest names for a report are all there, in its marked folder: the
// folder and its page folder listed once, rather than each file looked up.
bool outputs_present(const manifest_entry &entry, const std::string &output, bool marked)
{
    if (!marked && key_of_marked_folder(under(output, entry.report.folder)) != entry.key)
        return false;
    std::map<std::string, std::set<std::string>> listed;
    const auto there = [&](const std::string &file) {
        const std::string parent = parent_of(file);
        auto found = listed.find(parent);
        if (found == listed.end())
            found = listed.emplace(parent, names_in(under(output, parent))).first;
        return found->second.count(leaf_of(file)) > 0;
    };
    for (const std::string &document : entry.report.documents)
        if (!there(document))
            return false;
    for (const converted_page &page : entry.report.pages)
        if (!there(page.file))
            return false;
    return true;
}

// What else than the report a conversion's outputs are made from: the item list, the object
// database, the built-in templates, the version and the settings that reach the outputs.
std::string inputs_hash_of(const std::optional<std::string> &items, const std::optional<std::string> &object_db,
                           const std::string &code_page)
{
    content_hash hash;
    hash.add_field(RPTLINK_VERSION);
    hash.add_field(code_page);  // the code page of reports that are not UTF-8
    for (const std::string_view text : {default_item_page_template, default_item_report_template,
                                        default_navigation_template})
        hash.add_field(text);
    for (const std::optional<std::string> &list : {items, object_db}) {
        const std::optional<std::string> of_list = list ? hash_of_file(*list) : std::nullopt;
        hash.add_field(list ? of_list.value_or("unreadable") : "none");
    }
    const char *epoch = std::getenv("SOURCE_DATE_EPOCH");  // the documents' time of writing
    hash.add_field(epoch ? epoch : "");
    return hash.hex();
}

// Whether path (a file named on the command line) lies in one of the folders, by their real
// paths.
bool lies_in_any(const std::string &path, const std::set<std::string> &folders)
{
    std::error_code error;
    for (fs::path part = fs::weakly_canonical(to_path(path), error).parent_path(); !part.empty(); part = part.parent_path()) {
        if (folders.count(as_compared(generic_from_path(part))))
            return true;
        if (part == part.parent_path())
            break;
    }
    return false;
}

class convert_command : public command {
public:
    const char *name() const override { return "convert"; }
    const char *summary() const override
    {
        return "Convert reports and folders of reports by their kind, many at once: each into a folder of its "
               "own (its linked or navigation document and its item pages), with an index.html of them all; a "
               "re-run converts only what changed";
    }
    void declare(CLI::App &app) override
    {
        app.add_option("REPORT", reports_,
                       "The reports (item reports and project reports, '-': standard input), and folders of "
                       "them, walked for reports")
            ->required();
        app.add_option("-o,--output", output_, "The output folder (made when it is not there; default: .)")
            ->check(a_name("-o", "folder"));
        app.add_option("-j,--jobs", parallel_, "Reports converted at once, in processes of their own (default: the "
                                               "number of cores)")
            ->check(whole_number_at_least_one("-j"));
        add_item_list_option(app, items_);
        add_object_db_option(app, object_db_);
        add_encoding_option(app, encoding_);
        app.add_flag("--force", force_, "Convert every report again, also those whose outputs are up to date");
        app.add_option("--shard", shard_option_,
                       "K/N: convert only the K-th of N slices of the reports, for N jobs sharing one output "
                       "folder ('rptlink index' makes the index when all are done)");
        app.add_flag("--json", json_, "Print one JSON object per report (paths, counts, result, message)");
    }
    int run() override
    {
        const auto started = std::chrono::steady_clock::now();
        refuse_folder_on_standard_output(output_, "convert");
        refuse_standard_input_twice(reports_);
        read_shard();
        for (const auto &[path, what] : {std::pair{items_, "item list"}, std::pair{object_db_, "object database"}})
            if (path)
                require_input_file(*path, what);
        // The item list is read once here, so that a list that is none fails before any report
        // is converted; an empty one is told here, once, and its reports get no items.
        empty_item_list_ = items_ && [&] {
            const details_withheld withheld;  // the final paths are what -v names
            return !check_item_list(*items_, encoding_);
        }();
        std::vector<std::string> named = reports_;
        named.push_back(items_.value_or(""));
        named.push_back(object_db_.value_or(""));
        refuse_output_over_inputs(join_path(output_, "index.html"), named);
        make_folder(output_, "output folder");
        // Said here: the jobs keep their details to themselves.
        remove_leftovers_of_ended_runs(output_);
        std::error_code error;
        working_folder_ = fs::current_path(error);
        output_base_ = fs::absolute(to_path(output_), error).lexically_normal();

        // What earlier runs made: the entries of every manifest, one per report.
        const std::vector<shard_manifest> manifests = read_manifests(output_);
        std::map<std::string, const manifest_entry *> earlier;
        for (const bool own_shards : {true, false})
            for (const shard_manifest &manifest : manifests)
                if ((manifest.shards == shards_) == own_shards)
                    for (const manifest_entry &entry : manifest.entries)
                        earlier.emplace(entry.key, &entry);
        archive_inputs inputs = walk_inputs(reports_, output_);
        const std::vector<std::string> hashes = keep_reports(inputs, hashes_of(inputs.reports), earlier);
        for (const passed_over_file &file : inputs.passed_over)
            say_detail("passed over " + in_quotes(file.path) + ": " + file.why);

        std::vector<planned_report> plan;
        std::set<std::string> keys;
        for (std::size_t i = 0; i < inputs.reports.size(); ++i) {
            const walked_report &input = inputs.reports[i];
            planned_report p;
            p.input = input;
            p.report_hash = hashes[i];
            p.key = key_of(input.path);
            if (!keys.insert(p.key).second)
                continue;  // the same report twice (named twice, or met twice through links)
            p.mine = shard_of(p.key, shards_) == shard_;
            if (const auto found = earlier.find(p.key); found != earlier.end())
                p.prior = found->second;
            plan.push_back(std::move(p));
        }
        const earlier_reports before = sort_out_earlier(earlier, keys, inputs.walked_folders);
        name_folders(plan, output_, before.gone, before.kept_folders, parallel_.value_or(default_parallel_jobs()));

        // Out with the folders of reports that are gone, or that moved to another name.
        for (const manifest_entry *entry : before.gone_entries)
            if (shard_of(entry->key, shards_) == shard_)
                remove_made_folder(*entry, "its report is gone");
        for (const planned_report &p : plan)
            if (p.mine && p.prior && as_compared(p.prior->report.folder) != as_compared(p.folder))
                remove_made_folder(*p.prior, "its report's outputs go to " + in_quotes(under(output_, p.folder)));

        run_conversions(plan, before.kept);
        shard_manifest made = manifest_of_run(plan, before.kept);
        const bool manifest_changed = write_if_changed(manifest_name(shard_, shards_), manifest_text(made), true);
        remove_manifests_of_other_runs(output_, shards_);
        // The index is made from the manifest alone: an unchanged manifest keeps it as it is.
        if (shards_ == 1 && (manifest_changed || !fs::exists(to_path(join_path(output_, "index.html")), error)))
            write_if_changed("index.html", index_of_entries(std::move(made.entries)), false);
        stop_if_interrupted();
        return say_what_was_done(inputs, started);
    }

private:
    // The reports of earlier runs that this run does not name: gone from the archive when their
    // file is, or when a walk of this run should have met them; else kept (in the index, and
    // their folders), those of this shard in its manifest. A report that failed is not kept
    // from one run to the next; a folder it had from an earlier good run stays, marked.
    struct earlier_reports {
        std::set<std::string> gone, kept_folders;
        std::vector<const manifest_entry *> kept, gone_entries;
    };
    earlier_reports sort_out_earlier(const std::map<std::string, const manifest_entry *> &earlier,
                                     const std::set<std::string> &named, const std::vector<std::string> &walked) const
    {
        std::vector<std::string> walked_keys;
        for (const std::string &folder : walked)
            walked_keys.push_back(key_of(folder) + "/");
        earlier_reports sorted;
        for (const auto &[key, entry] : earlier) {
            if (named.count(key))
                continue;
            std::error_code error;
            const fs::path file = to_path(key).is_absolute() ? to_path(key) : to_path(output_) / to_path(key);
            const std::string &report = key;  // (clang captures no structured binding)
            const bool walked_past = std::any_of(walked_keys.begin(), walked_keys.end(),
                                                 [&](const std::string &folder) { return report.starts_with(folder); });
            if (key == "-" || walked_past || !fs::exists(file, error)) {
                sorted.gone.insert(key);
                sorted.gone_entries.push_back(entry);
            } else if (entry->report.result == "done") {
                sorted.kept_folders.insert(entry->report.folder);
                if (shard_of(key, shards_) == shard_)
                    sorted.kept.push_back(entry);
            }
        }
        return sorted;
    }

    std::string key_of(const std::string &report) const
    {
        return cli::key_of(report, output_base_, working_folder_);
    }

    void read_shard()
    {
        if (!shard_option_)
            return;
        const std::string &text = *shard_option_;
        const std::size_t slash = text.find('/');
        char *end = nullptr;
        const long k = slash == std::string::npos ? 0 : std::strtol(text.c_str(), &end, 10);
        const bool k_whole = slash != std::string::npos && end == text.c_str() + slash;
        const long n = k_whole ? std::strtol(text.c_str() + slash + 1, &end, 10) : 0;
        if (!k_whole || *end != '\0' || n < 1 || k < 1 || k > n || n > 1000000)
            throw failure(exit_code::usage, "--shard takes K/N, two whole numbers with 1 <= K <= N (as 3/8), not " +
                                                in_quotes(text));
        shard_ = static_cast<int>(k);
        shards_ = static_cast<int>(n);
    }

    // The hashes of the files' bytes ("" for one that cannot be read, and for standard input),
    // in threads of their own.
    std::vector<std::string> hashes_of(const std::vector<walked_report> &files) const
    {
        std::vector<std::string> hashes(files.size());
        in_threads(files.size(), parallel_.value_or(default_parallel_jobs()), [&](std::size_t i) {
            if (files[i].path != "-")
                hashes[i] = hash_of_file(files[i].path).value_or("");
        });
        return hashes;
    }

    // Leaves among the files a walk met only the reports, and returns their hashes: a file whose
    // bytes a manifest has seen converted is one; any other is told by its text, and passed over
    // unless a report.
    std::vector<std::string> keep_reports(archive_inputs &inputs, const std::vector<std::string> &hashes,
                      const std::map<std::string, const manifest_entry *> &earlier)
    {
        std::vector<walked_report> reports;
        std::vector<std::string> kept_hashes;
        for (std::size_t i = 0; i < inputs.reports.size(); ++i) {
            const walked_report &file = inputs.reports[i];
            if (!file.named) {
                const auto found = earlier.find(key_of(file.path));
                const bool seen = found != earlier.end() && found->second->report.result == "done" &&
                                  !hashes[i].empty() && found->second->report_hash == hashes[i];
                const report_kind kind = seen ? report_kind::item : tell_report_kind(file.path);
                if (kind != report_kind::item && !is_project(kind)) {
                    inputs.passed_over.push_back({file.path, report_kind_name(kind)});
                    continue;
                }
            }
            reports.push_back(file);
            kept_hashes.push_back(hashes[i]);
        }
        inputs.reports = std::move(reports);
        return kept_hashes;
    }

    void remove_made_folder(const manifest_entry &entry, const std::string &why)
    {
        const std::string folder = under(output_, entry.report.folder);
        if (entry.report.folder.empty() || key_of_marked_folder(folder) != entry.key)
            return;
        remove_quietly(folder);
        say_detail("removed " + in_quotes(folder) + ": " + why);
    }

    // Converts this shard's reports whose outputs are not up to date, and puts what they wrote
    // on the disk.
    void run_conversions(std::vector<planned_report> &plan, const std::vector<const manifest_entry *> &kept)
    {
        const std::string inputs_hash = inputs_hash_of(items_, object_db_, encoding_);
        converted_.assign(plan.size(), {});
        report_hashes_.assign(plan.size(), {});
        // Whether each report's outputs are as its manifest entry says, looked at in threads.
        std::vector<char> up_to_date(plan.size(), 0);
        in_threads(plan.size(), parallel_.value_or(default_parallel_jobs()), [&](std::size_t i) {
            const planned_report &p = plan[i];
            const manifest_entry *prior = p.prior;
            up_to_date[i] = !force_ && p.mine && p.input.path != "-" && prior && prior->report.result == "done" &&
                            as_compared(prior->report.folder) == as_compared(p.folder) &&
                            !p.report_hash.empty() &&
                            prior->report_hash == p.report_hash && prior->inputs_hash == inputs_hash &&
                            outputs_present(*prior, output_, p.marked_for_it);
        });
        std::vector<job> jobs;
        std::vector<std::size_t> which;
        std::set<std::string> converted_folders, made_parents;
        // Only a file named on the command line can lie in an output folder (the walk keeps out
        // of it).
        const bool files_named = std::any_of(plan.begin(), plan.end(), [](const planned_report &p) {
            return p.input.named && p.input.path != "-";
        });
        std::vector<std::string> read_from(plan.size());  // standard input's copy for "-"
        for (std::size_t i = 0; i < plan.size(); ++i) {
            planned_report &p = plan[i];
            if (!p.mine)
                continue;
            converted_report &r = converted_[i];
            r.report = p.input.path;
            r.note = p.note;
            std::string report = p.input.path;
            try {
                if (p.input.named)  // (a walk met the others, and read them for their hashes)
                    require_input_file(report, "report");
                if (report == "-") {
                    report = standard_input_as_file(leaf_of(p.folder) + ".txt");
                    refuse_empty_report(report, "-");
                }
            } catch (const failure &error) {
                r.result = "failed";
                r.message = error.what();
                r.exit_code = error.exit_code;
                continue;
            }
            read_from[i] = report;
            report_hashes_[i] = p.input.path == "-" ? hash_of_file(report).value_or("") : p.report_hash;
            const manifest_entry *prior = p.prior;
            if (up_to_date[i]) {
                r = prior->report;
                r.report = p.input.path;
                r.note = p.note;
                r.converted = false;
                continue;
            }
            if (!parent_of(p.folder).empty() && made_parents.insert(parent_of(p.folder)).second) {
                try {
                    make_folder(under(output_, parent_of(p.folder)), "output folder");
                } catch (const failure &error) {
                    r.result = "failed";
                    r.message = error.what();
                    r.exit_code = error.exit_code;
                    continue;
                }
            }
            if (files_named)
                converted_folders.insert(
                    as_compared(generic_from_path(fs::weakly_canonical(to_path(under(output_, p.folder))))));
            jobs.push_back({&convert_report,
                            {report, output_, p.folder, p.key, joined_keys(p.replaceable),
                             optional_argument(empty_item_list_ ? std::nullopt : items_), optional_argument(object_db_),
                             encoding_, flag_argument(empty_item_list_)},
                            {parent_of(p.folder).empty() ? output_ : under(output_, parent_of(p.folder))}});
            which.push_back(i);
        }
        inputs_hash_ = inputs_hash;
        if (jobs.empty())
            return;
        // An input in a folder that is about to be replaced would go with it.
        for (const std::string &input : reports_)
            if (input != "-" && lies_in_any(input, converted_folders))
                throw failure(exit_code::usage, "the input " + in_quotes(input) +
                                                    " lies in a report folder that the conversion replaces: name "
                                                    "another output folder");
        // Until the new outputs are on the disk, the manifest names none of the reports that
        // are converted again, so that a crash or a power loss leaves them to the next run.
        if (std::any_of(which.begin(), which.end(), [&](std::size_t i) { return plan[i].prior != nullptr; }))
            write_manifest(output_, manifest_of_run(plan, kept, &which));

        progress_line progress;
        std::size_t finished = 0, pages_done = 0, pages_shown = 0;
        run_jobs(
            jobs, parallel_.value_or(default_parallel_jobs()),
            [&](std::size_t k, const job_outcome &outcome) {
                converted_report &r = converted_[which[k]];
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
                        r.folder = parent_of(line[1]);
                    } else if (line[0] == "page") {
                        r.pages.push_back({line[1], line[2], line[3], line[4]});
                        items.insert(line[1]);
                    }
                }
                r.items = items.size();
                pages_done += r.pages.size();
                for (const std::string &document : r.documents)
                    say_detail("wrote " + in_quotes(under(output_, document)));
                say_detail("wrote " + counted(r.pages.size(), "page") + " in " + in_quotes(under(output_, r.folder + "/pages")));
            },
            [&] {
                // The pages of the reports still converting are in their staging folders; a report
                // whose folder has moved into place but is not yet counted keeps the count as it was.
                progress.show([&] {
                    pages_shown = std::max(pages_shown, pages_done + look_into_staging(output_, false).pages);
                    return std::to_string(finished) + " of " + std::to_string(jobs.size()) + " reports converted, " +
                           counted(pages_shown, "page");
                });
            });
        progress.clear();
        std::vector<std::string> written;
        for (const std::size_t i : which)
            if (converted_[i].result == "done") {
                written.push_back(under(output_, converted_[i].folder + "/" + folder_mark_name));
                for (const std::string &document : converted_[i].documents)
                    written.push_back(under(output_, document));
                for (const converted_page &page : converted_[i].pages)
                    written.push_back(under(output_, page.file));
            }
        flush_to_disk(output_, written);
    }

    // This shard's manifest: its reports of this run in their order, then those kept from
    // earlier runs; with only, just the reports that were not converted again (up to date,
    // failed, or kept).
    shard_manifest manifest_of_run(const std::vector<planned_report> &plan, const std::vector<const manifest_entry *> &kept,
                                   const std::vector<std::size_t> *converting = nullptr) const
    {
        shard_manifest manifest{shard_, shards_, {}};
        for (std::size_t i = 0; i < plan.size(); ++i) {
            if (!plan[i].mine)
                continue;
            if (converting && std::find(converting->begin(), converting->end(), i) != converting->end())
                continue;
            manifest_entry entry{static_cast<long long>(i), plan[i].key, report_hashes_[i], inputs_hash_,
                                 converted_[i]};
            if (entry.report.folder.empty())
                entry.report.folder = plan[i].folder;  // a failed report's earlier folder, removed when it goes
            manifest.entries.push_back(std::move(entry));
        }
        for (const manifest_entry *entry : kept) {
            manifest_entry copy = *entry;
            copy.ordinal += static_cast<long long>(plan.size());
            manifest.entries.push_back(std::move(copy));
        }
        return manifest;
    }

    // Writes the file unless it holds the text already; whether it wrote.
    bool write_if_changed(const std::string &name, const std::string &text, bool is_manifest)
    {
        const std::string path = join_path(output_, name);
        // Every text on Windows has its line ends; the manifest is the command line's own.
        const std::string wanted = is_manifest ? text : with_system_line_ends(text);
        if (text_of_file(path) == wanted)
            return false;
        if (is_manifest) {
            std::optional<shard_manifest> manifest = parse_manifest(text);
            write_manifest(output_, *manifest);
        } else {
            write_output(path, wanted);
        }
        return true;
    }

    int say_what_was_done(const archive_inputs &inputs, std::chrono::steady_clock::time_point started)
    {
        std::vector<converted_report> mine;
        for (const converted_report &r : converted_)
            if (!r.report.empty())
                mine.push_back(r);
        int code = exit_code::done;
        std::size_t items = 0, pages = 0, failed = 0, up_to_date = 0;
        for (const converted_report &r : mine) {
            code = std::max(code, r.exit_code);
            items += r.items;
            pages += r.pages.size();
            up_to_date += !r.converted;
            if (r.result != "done") {
                ++failed;
                if (!json_)
                    say_error(r.message);
            }
            if (!r.note.empty())
                say_note(in_quotes(r.report) + ": " + r.note);
        }
        if (json_) {
            std::vector<converted_report> lines = mine;
            for (const passed_over_file &file : inputs.passed_over) {
                converted_report passed;
                passed.report = file.path;
                passed.result = "passed over";
                passed.message = file.why;
                passed.converted = false;
                lines.push_back(passed);
            }
            std::fputs(json_lines(lines, output_).c_str(), stdout);
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        char timing[32];
        std::snprintf(timing, sizeof timing, "%.1f s", seconds);
        std::string summary = counted(mine.size(), "report") + ", " +
                              std::to_string(mine.size() - failed - up_to_date) + " converted, ";
        if (up_to_date)
            summary += std::to_string(up_to_date) + " up to date, ";
        summary += std::to_string(failed) + " failed or skipped; ";
        if (!inputs.passed_over.empty())
            summary += counted(inputs.passed_over.size(), "file") + " passed over; ";
        summary += counted(items, "item") + ", " + counted(pages, "page") + "; " + timing;
        if (shards_ > 1)
            summary = "shard " + std::to_string(shard_) + " of " + std::to_string(shards_) + ": " + summary;
        const std::string index = shards_ > 1 ? "run 'rptlink index " + output_ + "' when every shard is done"
                                              : shown_path(join_path(output_, "index.html"));
        if (json_) {
            say_note(summary);
        } else if (current_verbosity() != verbosity::quiet) {
            for (const converted_report &r : mine)
                if (r.result == "done")
                    std::printf("%s: %s, %s, %s in %s%s\n", r.report.c_str(), r.kind.c_str(),
                                counted(r.items, "item").c_str(), counted(r.pages.size(), "page").c_str(),
                                shown_path(under(output_, r.folder)).c_str(), r.converted ? "" : " (up to date)");
            std::printf("%s\n%s\n", summary.c_str(), index.c_str());
        }
        flush_standard_output();
        return code;
    }

    std::vector<std::string> reports_;
    std::string output_ = ".";
    std::optional<int> parallel_;
    std::optional<std::string> items_, object_db_;
    std::optional<std::string> shard_option_;
    std::string encoding_{default_code_page};
    bool empty_item_list_ = false;
    bool force_ = false;
    bool json_ = false;
    int shard_ = 1, shards_ = 1;
    fs::path working_folder_, output_base_;
    std::vector<converted_report> converted_;
    std::vector<std::string> report_hashes_;
    std::string inputs_hash_;
};

}  // namespace

std::unique_ptr<command> make_convert_command() { return std::make_unique<convert_command>(); }

}  // namespace rptlink::cli
