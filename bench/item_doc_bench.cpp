// Writes item reports as HTML documents with rux_to_html, as a host calls it, and prints items
// per second for each report and how the time grows with the report's size.
//
//   rptlink-bench-item-doc [--repeat R] [--scratch DIR] --template REPORT-TEMPLATE
//                          REPORT ITEMS.csv [REPORT ITEMS.csv]...
//
// Each report is converted R times (default 3) into DIR (default: a directory beside the first
// report); the best and the median wall-clock time are shown. The reports are given smallest
// first; the last line compares the time per item of the largest with that of the smallest.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "bench_support.h"
#include "rptlink/rptlink.h"
#include "vrutil.h"

namespace {

namespace fs = std::filesystem;
using rptlink::bench::host_list;
using rptlink::bench::measurement;

// Ten times the items may take at most about eleven times the time.
constexpr double linearity_limit = 1.1;

void show_message(const char *message) { std::fprintf(stderr, "rptlink: %s\n", message); }

measurement measure(const std::string &report, const std::string &item_list_csv, const std::string &page_template,
                    const fs::path &scratch, int repeat)
{
    host_list items, names;
    items.fill_from(item_list_csv);
    names.fill_from(item_list_csv);
    measurement m;
    m.report = fs::path(report).filename().string();
    m.items = list2_length(items.get());
    const std::string document = (scratch / "item-report.htm").string();
    std::vector<double> times;
    for (int i = 0; i < repeat; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const int result =
            rux_to_html(report.c_str(), page_template.c_str(), document.c_str(), items.get(), names.get(), 0);
        const auto end = std::chrono::steady_clock::now();
        if (result != 1)
            throw std::runtime_error("the document of '" + report + "' was not written");
        times.push_back(std::chrono::duration<double>(end - start).count());
    }
    std::error_code ignored;
    fs::remove(document, ignored);
    m.take(times);
    return m;
}

constexpr const char usage[] =
    "usage: rptlink-bench-item-doc [--repeat R] [--scratch DIR] --template REPORT-TEMPLATE\n"
    "                              REPORT ITEMS.csv [REPORT ITEMS.csv]...\n";

}  // namespace

int main(int argc, char **argv)
{
    const rptlink::bench::arguments arguments = rptlink::bench::read_arguments(argc, argv, usage);
    if (arguments.page_template.empty()) {
        std::fputs(usage, stderr);
        return 2;
    }
    vrutil_set_message_handler(show_message);
    try {
        fs::create_directories(arguments.scratch);
        rptlink::bench::print_heading();
        std::vector<measurement> results;
        for (const auto &[report, item_list] : arguments.inputs) {
            results.push_back(measure(report, item_list, arguments.page_template, arguments.scratch, arguments.repeat));
            rptlink::bench::print_row(results.back());
        }
        if (!rptlink::bench::print_linearity(results, linearity_limit))
            return 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "rptlink-bench-item-doc: %s\n", error.what());
        return 1;
    }
    return 0;
}
