// The benchmark: every whole-report operation of the library on an item report of 50,000 items
// and a project report of about 100 MB, and on the same at one tenth, side by side with their
// floors (copying the report with cp; the file work alone of a page split) and with a peer
// converter, in one table.
//
//   rptlink-bench [--repeat R] [--scale S] [--data DIR] [--scratch DIR] [--generator PATH]
//                 [--examples DIR] [--no-peer] [--only OPERATIONS] [--outputs DIR]
//
// The reports are made by the generator (tools/) in DIR (--data, made once); each operation
// runs R times (default 3) in a process of its own, with its floor measured between its runs,
// and the table shows the medians. --scale S multiplies the sizes (0.1 for a quick look).
// --only runs the operations named (their export names or item-pages, item-doc, item-doc-old,
// project-pages, navigation, comma-separated; archive for the archive row alone). --outputs DIR runs each operation once, without floors or peer, and leaves its outputs (pages,
// documents, the host's lists) in DIR, for comparing them before and after a change.
//
//   rptlink-bench run OPERATION REPORT ITEMS.csv TEMPLATE OUTPUT [--lists F] [--page-sizes F]
//                 [--part-sizes F]
//
// is one run of one operation, as the benchmark starts it.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "bench_archive.h"
#include "bench_operations.h"
#include "bench_support.h"

namespace {

namespace fs = std::filesystem;
using namespace rptlink::bench;

struct settings {
    int repeat = 3;
    double scale = 1;
    fs::path data, scratch, generator, examples, outputs, rptlink;
    bool peer = true;
    std::vector<std::string> only;  // the operations to run; all when empty
};

enum class report_kind { item, project };

// One generated report and its item list.
struct report_input {
    report_kind kind;
    long items = 0;
    fs::path report, item_list;
    double megabytes = 0;
    std::string label;
};

// Copying the report with cp; the file work alone of a page split; reading a document (cat to
// nowhere) for taking a block out of it.
// For the command line's item-doc: the design's own file work of a whole document (the report
// read and written to a body file, the body copied into the document).
enum class floor_kind { copy, file_work, read, document_work };

struct operation {
    std::string name;
    std::string child;  // the operation's name for the child process
    report_kind input;
    floor_kind floor;
    targets held_to;
    std::string page_template;  // a file of the examples
    // For a split: the page prefix and the order of the passes that write the part files.
    std::string page_prefix, passes;
};

const std::vector<operation> operations{
    {"RUX_Create_indiv_files", "item-pages", report_kind::item, floor_kind::file_work, {1.5, 1.5, true},
     "item-page-template.htm", "IT", "PM,B"},
    {"rux_to_html", "item-doc", report_kind::item, floor_kind::copy, {2, 3, false}, "item-report-template.htm", "", ""},
    {"rux_to_html_old", "item-doc-old", report_kind::item, floor_kind::copy, {2, 3, false}, "item-report-template.htm",
     "", ""},
    {"RUV_create_indiv_files", "project-pages", report_kind::project, floor_kind::file_work, {1.5, 1.5, true},
     "item-page-template.htm", "CP", "P,B,M"},
    {"sp_link_splitter_htm", "navigation", report_kind::project, floor_kind::copy, {2, 3, false},
     "navigation-template.htm", "", ""},
    // The last block of the navigation document that sp_link_splitter_htm wrote.
    {"sphtml_extract_URL", "extract", report_kind::project, floor_kind::read, {}, "", "", ""},
    // The command line's item-doc as a user runs it (rptlink item-doc REPORT -o DOC --items ITEMS),
    // its process and its child together.
    {"rptlink item-doc", "cli-item-doc", report_kind::item, floor_kind::document_work, {1.5, 1.5, false},
     "item-report-template.htm", "", ""},
};

const operation &operation_named(std::string_view child)
{
    return *std::find_if(operations.begin(), operations.end(), [child](const operation &op) { return op.child == child; });
}

bool is_split(const operation &op) { return op.floor == floor_kind::file_work; }

void progress(const std::string &text)
{
    std::fprintf(stderr, "rptlink-bench: %s\n", text.c_str());
    std::fflush(stderr);
}

void run_or_fail(const std::vector<std::string> &arguments)
{
    if (run_process(arguments, child_output::shown).exit_status != 0)
        throw std::runtime_error(arguments.front() + " failed");
}

std::string thousands(long value)
{
    std::string plain = std::to_string(value), grouped;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        if (i > 0 && (plain.size() - i) % 3 == 0)
            grouped.push_back(',');
        grouped.push_back(plain[i]);
    }
    return grouped;
}

// The report of this kind and size, made by the generator when it is not there yet.
report_input make_report(const settings &s, report_kind kind, long items)
{
    report_input input{kind, items, {}, {}, 0, {}};
    const std::string count = std::to_string(items);
    std::vector<std::string> command{s.generator.string()};
    if (kind == report_kind::item) {
        input.report = s.data / ("item-report-" + count + ".txt");
        input.item_list = s.data / ("items-" + count + ".csv");
        command.insert(command.end(), {"item-report", "--items", count});
        input.label = "item report, " + thousands(items) + " items";
    } else {
        // A report group for every 92.5 items, as the 100 MB report's 400 groups of 37,000 items.
        const long groups = std::max(1L, std::lround(static_cast<double>(items) / 92.5));
        input.report = s.data / ("project-report-contents-" + count + ".txt");
        input.item_list = s.data / ("project-items-contents-" + count + ".csv");
        command.insert(command.end(), {"project-report", "--layout", "contents", "--items", count, "--groups",
                                       std::to_string(groups)});
        input.label = "project report, " + thousands(items) + " items";
    }
    command.insert(command.end(), {"--seed", "1", "-o", input.report.string(), "--item-list", input.item_list.string()});
    if (!fs::exists(input.report) || !fs::exists(input.item_list)) {
        progress("making " + input.report.string());
        fs::create_directories(s.data);
        run_or_fail(command);
    }
    input.megabytes = static_cast<double>(fs::file_size(input.report)) / 1e6;
    return input;
}

struct child_outcome {
    double seconds = 0;
    double peak_megabytes = 0;
    double call_megabytes = 0;
};

fs::path rptlink_program;  // the command line, for its own rows

child_outcome run_child(const operation &op, const report_input &input, const fs::path &page_template,
                        const fs::path &output, const std::vector<std::string> &extra)
{
    if (op.child == "cli-item-doc") {
        const process_result result =
            run_process({rptlink_program.string(), "item-doc", input.report.string(), "-o", output.string(), "--items",
                         input.item_list.string(), "-q"},
                        child_output::discarded);
        if (result.exit_status != 0)
            throw std::runtime_error("rptlink item-doc on '" + input.report.string() + "' failed");
        return {result.wall_seconds, result.peak_megabytes, result.peak_megabytes};
    }
    std::vector<std::string> arguments{own_path(), "run", op.child, input.report.string(), input.item_list.string(),
                                       page_template.string(), output.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    const process_result result = run_process(arguments, child_output::captured);
    double seconds = 0;
    long before = 0;
    if (result.exit_status != 0 || std::sscanf(result.output.c_str(), "%lf %ld", &seconds, &before) != 2)
        throw std::runtime_error(op.name + " on '" + input.report.string() + "' failed");
    const double before_megabytes = static_cast<double>(before) / 1024.0;
    return {seconds, result.peak_megabytes, std::max(0.0, result.peak_megabytes - before_megabytes)};
}

// A directory that is there and empty, or a file that is not there.
void clear_output(const fs::path &output, bool directory)
{
    remove_path(output);
    if (directory)
        fs::create_directories(output);
}

// The floor's manifest: the part sizes from the marks' template, the page sizes of a real run.
void write_floor_manifest(const fs::path &part_sizes, const fs::path &page_sizes, const fs::path &manifest)
{
    std::ifstream parts(part_sizes), pages(page_sizes);
    std::ofstream out(manifest);
    long number = 0;
    std::size_t p = 0, m = 0, b = 0, page = 0;
    while (parts >> number >> p >> m >> b) {
        if (!(pages >> page))
            throw std::runtime_error("the page sizes and the part sizes of a split differ in their items");
        out << number << ' ' << p << ' ' << m << ' ' << b << ' ' << page << '\n';
    }
    if (!out)
        throw std::runtime_error("cannot write '" + manifest.string() + "'");
}

// The sizes of the split's part files, read from the pages of the marks' template (made once
// per report, beside it).
fs::path part_sizes_of(const settings &s, const operation &op, const report_input &input)
{
    const fs::path sizes = s.data / (input.report.stem().string() + ".parts");
    if (fs::exists(sizes) && fs::last_write_time(sizes) > fs::last_write_time(input.report))
        return sizes;
    progress("reading the part file sizes of " + input.report.filename().string());
    const fs::path marks_template = s.scratch / "marks-template.htm";
    {
        std::ofstream out(marks_template, std::ios::binary);
        for (std::string_view mark : part_marks)
            out << mark;
    }
    const fs::path pages = s.scratch / "marks-pages";
    clear_output(pages, true);
    const fs::path partial = sizes.string() + ".new";
    run_child(op, input, marks_template, pages, {"--part-sizes", partial.string()});
    fs::rename(partial, sizes);
    remove_path(pages);
    return sizes;
}

double run_floor(const settings &s, const operation &op, const report_input &input, const fs::path &manifest)
{
    if (op.floor == floor_kind::read) {
        settle_file_system(s.scratch);
        const process_result result = run_process({"cat", input.report.string()}, child_output::discarded);
        if (result.exit_status != 0)
            throw std::runtime_error("cat failed");
        return result.wall_seconds;
    }
    if (op.floor == floor_kind::document_work) {
        const fs::path directory = s.scratch / "document-floor";
        clear_output(directory, true);
        settle_file_system(s.scratch);
        const fs::path floor_program = fs::path(own_path()).parent_path() / "rptlink-bench-file-floor";
        const process_result result = run_process({floor_program.string(), "--document", input.report.string(),
                                                   directory.string()},
                                                  child_output::captured);
        remove_path(directory);
        double seconds = 0;
        if (result.exit_status != 0 || std::sscanf(result.output.c_str(), "%lf", &seconds) != 1)
            throw std::runtime_error("the document file work floor failed");
        return seconds;
    }
    if (op.floor == floor_kind::copy) {
        const fs::path copy = s.scratch / "copy.txt";
        clear_output(copy, false);
        settle_file_system(s.scratch);
        const process_result result = run_process({"cp", input.report.string(), copy.string()}, child_output::shown);
        if (result.exit_status != 0)
            throw std::runtime_error("cp failed");
        remove_path(copy);
        return result.wall_seconds;
    }
    const fs::path directory = s.scratch / "floor";
    clear_output(directory, true);
    settle_file_system(s.scratch);
    const fs::path floor_program = fs::path(own_path()).parent_path() / "rptlink-bench-file-floor";
    const process_result result = run_process(
        {floor_program.string(), "--prefix", op.page_prefix, "--passes", op.passes, manifest.string(), directory.string()},
        child_output::captured);
    remove_path(directory);
    double seconds = 0;
    if (result.exit_status != 0 || std::sscanf(result.output.c_str(), "%lf", &seconds) != 1)
        throw std::runtime_error("the file work floor failed");
    return seconds;
}

struct measured {
    row r;
    std::vector<double> floor_times;
};

// Where an operation's output goes: in the scratch directory, or kept with the outputs.
fs::path output_of(const settings &s, const operation &op, const report_input &input)
{
    const std::string stem = op.child + "-" + std::to_string(input.items);
    return (s.outputs.empty() ? s.scratch : s.outputs) / (is_split(op) ? stem : stem + ".htm");
}

// The name of a navigation document's last block: that of its last start marker line.
std::string last_block_name(const fs::path &document)
{
    std::ifstream in(document, std::ios::binary);
    std::string line, name;
    constexpr std::string_view marker = "<!START \"";
    while (std::getline(in, line))
        if (const std::size_t at = line.find(marker); at != std::string::npos) {
            const std::size_t from = at + marker.size();
            name = line.substr(from, line.find('"', from) - from);
        }
    return name;
}

measured measure(const settings &s, const operation &op, const report_input &report);

// Taking out a block: the navigation document of the report (written once more when the
// navigation's runs did not leave it) and the name of its last block stand for the report and
// the template.
measured measure_extraction(const settings &s, const operation &op, const report_input &report)
{
    const operation &navigation = operation_named("navigation");
    report_input document = report;
    document.report = output_of(s, navigation, report);
    if (!fs::exists(document.report))
        run_child(navigation, report, s.examples / navigation.page_template, document.report, {});
    document.megabytes = static_cast<double>(fs::file_size(document.report)) / 1e6;
    document.label = "nav. document, " + thousands(report.items) + " items";
    operation named = op;
    named.page_template = last_block_name(document.report);
    if (named.page_template.empty())
        throw std::runtime_error("the navigation document '" + document.report.string() + "' holds no block");
    return measure(s, named, document);
}

measured measure(const settings &s, const operation &op, const report_input &input)
{
    if (op.child == "extract" && op.page_template.empty())
        return measure_extraction(s, op, input);
    progress(op.name + " on the " + input.label);
    const fs::path page_template = op.child == "extract" ? fs::path(op.page_template) : s.examples / op.page_template;
    const std::string stem = op.child + "-" + std::to_string(input.items);
    const bool keeping = !s.outputs.empty();
    const fs::path output = op.child == "extract" && keeping ? s.outputs / (stem + ".block") : output_of(s, op, input);
    const fs::path page_sizes = s.scratch / (stem + ".page-sizes");
    const fs::path manifest = s.scratch / (stem + ".floor");
    std::optional<fs::path> part_sizes;
    if (is_split(op) && !keeping)
        part_sizes = part_sizes_of(s, op, input);

    measured m;
    std::vector<double> times, peaks, calls;
    const int repeat = keeping ? 1 : s.repeat;
    for (int run = 0; run < repeat; ++run) {
        clear_output(output, is_split(op));
        settle_file_system(output.parent_path());
        std::vector<std::string> extra;
        if (is_split(op) && run == 0 && !keeping)
            extra = {"--page-sizes", page_sizes.string()};
        if (is_split(op) && keeping)
            extra = {"--lists", (s.outputs / (stem + ".lists")).string()};
        const child_outcome outcome = run_child(op, input, page_template, output, extra);
        times.push_back(outcome.seconds);
        peaks.push_back(outcome.peak_megabytes);
        calls.push_back(outcome.call_megabytes);
        if (keeping)
            break;
        // The navigation document of the last run stays for the block taken out of it.
        if (op.child != "navigation" || run + 1 < repeat)
            remove_path(output);
        if (is_split(op) && run == 0)
            write_floor_manifest(*part_sizes, page_sizes, manifest);
        m.floor_times.push_back(run_floor(s, op, input, manifest));
    }
    m.r.operation = op.name;
    m.r.input = input.label;
    m.r.megabytes = input.megabytes;
    m.r.items = op.held_to.items_are_the_unit ? input.items : 0;
    m.r.median_seconds = median(times);
    m.r.peak_megabytes = *std::max_element(peaks.begin(), peaks.end());
    m.r.call_megabytes = *std::max_element(calls.begin(), calls.end());
    m.r.floor = keeping                                 ? ""
                : op.floor == floor_kind::copy          ? "cp"
                : op.floor == floor_kind::read          ? "read"
                : op.floor == floor_kind::document_work ? "doc. file work"
                                                        : "file work";
    m.r.floor_seconds = median(m.floor_times);
    m.r.held_to = op.held_to;
    return m;
}

// The larger of two rows of one operation gets the growth from the smaller. The work is the
// report's items: the generator makes the larger report of ten times the items, and its text
// (a little under ten times the megabytes) with them.
void set_growth(const row &small, row &large, const report_input &a, const report_input &b)
{
    large.large = true;
    large.growth = small.median_seconds > 0 ? large.median_seconds / small.median_seconds : 0;
    large.work_growth = static_cast<double>(b.items) / static_cast<double>(a.items);
}

// True when a program of this name is on the PATH.
bool on_path(const std::string &name)
{
    const char *path = std::getenv("PATH");
    for (std::string_view rest = path ? path : ""; !rest.empty();) {
        const std::size_t colon = std::min(rest.find(':'), rest.size());
        const fs::path candidate = fs::path(std::string(rest.substr(0, colon))) / name;
        std::error_code ignored;
        if (fs::is_regular_file(candidate, ignored) && access(candidate.c_str(), X_OK) == 0)
            return true;
        rest.remove_prefix(std::min(colon + 1, rest.size()));
    }
    return false;
}

// The peer: Debian's txt2html converting the same project report.
std::optional<std::pair<row, row>> measure_peer(const settings &s, const report_input &small, const report_input &large)
{
    if (!on_path("txt2html"))
        return std::nullopt;
    auto one = [&](const report_input &input) {
        progress("txt2html on the " + input.label);
        const fs::path output = s.scratch / "txt2html.htm";
        std::vector<double> times, floors;
        double peak = 0;
        for (int run = 0; run < s.repeat; ++run) {
            clear_output(output, false);
            settle_file_system(s.scratch);
            const process_result result = run_process(
                {"txt2html", "--infile", input.report.string(), "--outfile", output.string()}, child_output::shown);
            if (result.exit_status != 0)
                throw std::runtime_error("txt2html failed");
            times.push_back(result.wall_seconds);
            peak = std::max(peak, result.peak_megabytes);
            remove_path(output);
            floors.push_back(run_floor(s, operations[1], input, {}));
        }
        row r;
        r.operation = "peer: txt2html";
        r.input = input.label;
        r.megabytes = input.megabytes;
        r.median_seconds = median(times);
        r.peak_megabytes = peak;
        r.floor = "cp";
        r.floor_seconds = median(floors);
        r.judged = false;
        return r;
    };
    row a = one(small), b = one(large);
    set_growth(a, b, small, large);
    return std::make_pair(a, b);
}

row floor_row(const std::string &name, const report_input &input, const std::vector<double> &times)
{
    row r;
    r.operation = name;
    r.input = input.label;
    r.megabytes = input.megabytes;
    r.median_seconds = median(times);
    r.judged = false;
    return r;
}

[[noreturn]] void usage()
{
    std::fputs("usage: rptlink-bench [--repeat R] [--scale S] [--data DIR] [--scratch DIR] [--generator PATH]\n"
               "                     [--examples DIR] [--rptlink PATH] [--no-peer] [--only OPERATIONS] [--outputs DIR]\n"
               "       rptlink-bench run OPERATION REPORT ITEMS.csv TEMPLATE OUTPUT [--lists F] [--page-sizes F]\n"
               "                     [--part-sizes F]\n",
               stderr);
    std::exit(2);
}

int run_child_command(int argc, char **argv)
{
    if (argc < 7)
        usage();
    operation_run run{argv[2], argv[3], argv[4], argv[5], argv[6], {}, {}, {}};
    for (int i = 7; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (i + 1 >= argc)
            usage();
        if (argument == "--lists")
            run.lists_file = argv[++i];
        else if (argument == "--page-sizes")
            run.page_sizes_file = argv[++i];
        else if (argument == "--part-sizes")
            run.part_sizes_file = argv[++i];
        else
            usage();
    }
    return run_operation(run);
}

settings read_settings(int argc, char **argv)
{
    settings s;
    const fs::path here = fs::path(own_path()).parent_path();
    s.generator = here / "rptlink-report-gen";
    s.rptlink = here / "rptlink";
    s.examples = RPTLINK_EXAMPLES_DIR;
    s.data = here.parent_path() / "bench" / "data";
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool has_value = i + 1 < argc;
        if (argument == "--repeat" && has_value)
            s.repeat = std::atoi(argv[++i]);
        else if (argument == "--scale" && has_value)
            s.scale = std::atof(argv[++i]);
        else if (argument == "--data" && has_value)
            s.data = argv[++i];
        else if (argument == "--scratch" && has_value)
            s.scratch = argv[++i];
        else if (argument == "--generator" && has_value)
            s.generator = argv[++i];
        else if (argument == "--rptlink" && has_value)
            s.rptlink = argv[++i];
        else if (argument == "--examples" && has_value)
            s.examples = argv[++i];
        else if (argument == "--outputs" && has_value)
            s.outputs = argv[++i];
        else if (argument == "--no-peer")
            s.peer = false;
        else if (argument == "--only" && has_value) {
            const std::string_view names = argv[++i];
            for (std::size_t from = 0; from <= names.size();) {
                const std::size_t comma = std::min(names.find(',', from), names.size());
                s.only.emplace_back(names.substr(from, comma - from));
                from = comma + 1;
            }
        }
        else
            usage();
    }
    if (s.repeat < 1 || !(s.scale > 0))
        usage();
    if (s.scratch.empty())
        s.scratch = s.data.parent_path() / "scratch";
    s.data = fs::absolute(s.data);
    s.scratch = fs::absolute(s.scratch);
    if (!s.outputs.empty())
        s.outputs = fs::absolute(s.outputs);
    return s;
}

long scaled(double items, double scale) { return std::max(1L, std::lround(items * scale)); }

}  // namespace

int main(int argc, char **argv)
{
    try {
        if (argc >= 2 && std::string_view(argv[1]) == "run")
            return run_child_command(argc, argv);
        const settings s = read_settings(argc, argv);
        rptlink_program = s.rptlink;
        fs::create_directories(s.scratch);
        if (!s.outputs.empty())
            fs::create_directories(s.outputs);
        const rptlink::bench::archive_bench archive{s.generator, s.rptlink, s.data, s.scratch, s.repeat,
                                                    static_cast<int>(std::lround(1000 * s.scale))};
        if (s.only == std::vector<std::string>{"archive"}) {
            rptlink::bench::run_archive_bench(archive);
            return 0;
        }
        const std::map<report_kind, std::pair<report_input, report_input>> inputs{
            {report_kind::item,
             {make_report(s, report_kind::item, scaled(5000, s.scale)),
              make_report(s, report_kind::item, scaled(50000, s.scale))}},
            {report_kind::project,
             {make_report(s, report_kind::project, scaled(3700, s.scale)),
              make_report(s, report_kind::project, scaled(37000, s.scale))}},
        };

        std::vector<row> rows;
        // The floors' runs of every operation of an input, for the floors' own rows.
        std::map<std::pair<std::string, const report_input *>, std::vector<double>> floors;
        for (const operation &op : operations) {
            if (!s.only.empty() && std::find(s.only.begin(), s.only.end(), op.name) == s.only.end() &&
                std::find(s.only.begin(), s.only.end(), op.child) == s.only.end())
                continue;
            const auto &[small, large] = inputs.at(op.input);
            measured a = measure(s, op, small), b = measure(s, op, large);
            set_growth(a.r, b.r, small, large);
            rows.push_back(a.r);
            rows.push_back(b.r);
            if (op.floor == floor_kind::read)
                continue;  // its floor is the document's, not the report's
            const std::string floor_name = op.floor == floor_kind::copy            ? "floor: cp"
                                           : op.floor == floor_kind::document_work ? "floor: document file work"
                                                                                   : "floor: file work " + op.page_prefix;
            auto &small_floors = floors[{floor_name, &small}];
            auto &large_floors = floors[{floor_name, &large}];
            small_floors.insert(small_floors.end(), a.floor_times.begin(), a.floor_times.end());
            large_floors.insert(large_floors.end(), b.floor_times.begin(), b.floor_times.end());
        }
        if (s.outputs.empty()) {
            for (report_kind kind : {report_kind::item, report_kind::project}) {
                const auto &[small, large] = inputs.at(kind);
                for (const std::string name :
                     {"floor: cp", "floor: document file work", "floor: file work IT", "floor: file work CP"}) {
                    auto a = floors.find({name, &small}), b = floors.find({name, &large});
                    if (a == floors.end() || b == floors.end())
                        continue;
                    row ra = floor_row(name, small, a->second), rb = floor_row(name, large, b->second);
                    set_growth(ra, rb, small, large);
                    rows.push_back(ra);
                    rows.push_back(rb);
                }
            }
            if (s.peer) {
                const auto &[small, large] = inputs.at(report_kind::project);
                if (auto peer = measure_peer(s, small, large)) {
                    rows.push_back(peer->first);
                    rows.push_back(peer->second);
                } else {
                    progress("txt2html is not installed (Debian package txt2html): no peer row");
                }
            }
        }
        print_table(rows);
        if (s.outputs.empty())
            std::printf("\nratio: median time over the floor's median time, measured between the runs. growth: time "
                        "of the larger input over the smaller's; work: how many times the items the larger has.\n"
                        "targets on the larger input: documents at most %.0fx cp (%.0fx accepted), splits at most "
                        "%.1fx their file work, growth at most %.1f times the work, peak below %.0f MB.\n",
                        operations[1].held_to.ratio_goal, operations[1].held_to.ratio_most,
                        operations[0].held_to.ratio_goal, growth_allowance, memory_limit_megabytes);
        if (s.outputs.empty() && (s.only.empty() || std::find(s.only.begin(), s.only.end(), "archive") != s.only.end()))
            rptlink::bench::run_archive_bench(archive);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "rptlink-bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
