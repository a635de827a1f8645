// Loads project reports into the section table, as the navigation export does first, and
// prints megabytes per second for each report and how the time per megabyte changes with the
// report's size.
//
//   rptlink-bench-project-load [--repeat R] REPORT [REPORT]...
//
// Each report is loaded R times (default 3); the best and the median wall-clock time of the
// load, and the best time of the whole preparation (load, subtitle and topic tree), are shown.
// The reports are given smallest first; the last line compares the time per megabyte of the
// largest with that of the smallest, which stays near 1 when the load is linear.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "frame/process_state.h"
#include "linearity.h"
#include "project_report/project_report_load.h"
#include "project_report/report_subtitle.h"
#include "project_report/topic_tree.h"

namespace {

struct measurement {
    std::string report;
    double megabytes = 0;
    std::size_t sections = 0;
    double best = 0, median = 0, prepared = 0;  // seconds
};

template <typename Work> double seconds(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void load_or_fail(const std::string &report)
{
    if (int code = rptlink::load_project_report(report.c_str()))
        throw std::runtime_error("'" + report + "' does not load: " + std::to_string(code) + " " +
                                 rptlink::load_result_cause(code));
}

measurement measure(const std::string &report, int repeat)
{
    measurement m;
    m.report = std::filesystem::path(report).filename().string();
    m.megabytes = static_cast<double>(std::filesystem::file_size(report)) / 1e6;
    std::vector<double> times;
    for (int i = 0; i < repeat; ++i)
        times.push_back(seconds([&] { load_or_fail(report); }));
    m.sections = rptlink::process_state.section_table.size();
    std::sort(times.begin(), times.end());
    m.best = times.front();
    m.median = times[times.size() / 2];
    m.prepared = 1e9;
    for (int i = 0; i < repeat; ++i)
        m.prepared = std::min(m.prepared, seconds([&] {
                                  load_or_fail(report);
                                  rptlink::get_report_subtitle(report.c_str());
                                  rptlink::topic_tree tree = rptlink::build_topic_tree();
                              }));
    return m;
}

[[noreturn]] void usage()
{
    std::fputs("usage: rptlink-bench-project-load [--repeat R] REPORT [REPORT]...\n", stderr);
    std::exit(2);
}

}  // namespace

int main(int argc, char **argv)
{
    int repeat = 3;
    std::vector<std::string> reports;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--repeat" && i + 1 < argc) {
            repeat = std::atoi(argv[++i]);
            if (repeat < 1)
                usage();
        } else if (!argument.starts_with("-")) {
            reports.emplace_back(argument);
        } else {
            usage();
        }
    }
    if (reports.empty())
        usage();
    try {
        std::printf("%-34s %8s %9s %9s %9s %10s %9s\n", "report", "MB", "sections", "best s", "median s", "prepared s",
                    "MB/s");
        std::vector<measurement> results;
        for (const std::string &report : reports) {
            const measurement m = measure(report, repeat);
            std::printf("%-34s %8.1f %9zu %9.3f %9.3f %10.3f %9.0f\n", m.report.c_str(), m.megabytes, m.sections, m.best,
                        m.median, m.prepared, m.megabytes / m.best);
            std::fflush(stdout);
            results.push_back(m);
        }
        if (results.size() >= 2) {
            auto sized = [](const measurement &m) {
                return rptlink::bench::sized_time{m.best, m.megabytes, std::to_string(std::lround(m.megabytes)) + " MB"};
            };
            if (!rptlink::bench::report_linearity("MB", sized(results.front()), sized(results.back())))
                return 1;
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "rptlink-bench-project-load: %s\n", error.what());
        return 1;
    }
    return 0;
}
