// What the benchmarks share: host lists read from an item list file, the table of results and
// the linearity verdict.
#ifndef RPTLINK_BENCH_SUPPORT_H
#define RPTLINK_BENCH_SUPPORT_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "item_list_csv.h"
#include "vrlista.h"

namespace rptlink::bench {

// A list of the list library, deleted with its scope.
class host_list {
public:
    host_list() : handle_(list2_create()) {}
    ~host_list() { list2_delete(handle_); }
    host_list(const host_list &) = delete;
    host_list &operator=(const host_list &) = delete;
    rl_list get() const { return handle_; }

    // The items of an item list file: text = name, data word = number.
    void fill_from(const std::string &item_list_csv)
    {
        for (const auto &[number, name] : rptlink::cli::read_item_list_csv(item_list_csv))
            list2_append(handle_, name.c_str(), number);
    }

private:
    rl_list handle_;
};

// The command line of a benchmark: [--repeat R] [--scratch DIR] [--template FILE] and pairs of
// REPORT ITEMS.csv.
struct arguments {
    struct input {
        std::string report;
        std::string item_list;
    };
    int repeat = 3;
    std::filesystem::path scratch;  // default: a directory beside the first report
    std::string page_template;
    std::vector<input> inputs;
};

// Reads the command line; shows usage and exits with status 2 when it is wrong.
inline arguments read_arguments(int argc, char **argv, const char *usage)
{
    arguments read;
    auto wrong = [usage] {
        std::fputs(usage, stderr);
        std::exit(2);
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--repeat" && i + 1 < argc) {
            read.repeat = std::atoi(argv[++i]);
            if (read.repeat < 1)
                wrong();
        } else if (argument == "--scratch" && i + 1 < argc) {
            read.scratch = argv[++i];
        } else if (argument == "--template" && i + 1 < argc) {
            read.page_template = argv[++i];
        } else if (!argument.starts_with("-") && i + 1 < argc) {
            read.inputs.push_back({argv[i], argv[i + 1]});
            ++i;
        } else {
            wrong();
        }
    }
    if (read.inputs.empty())
        wrong();
    if (read.scratch.empty())
        read.scratch = std::filesystem::path(read.inputs.front().report).parent_path() / "bench-scratch";
    return read;
}

struct measurement {
    std::string report;
    int items = 0;
    double best = 0;    // seconds
    double median = 0;  // seconds

    void take(std::vector<double> times)
    {
        std::sort(times.begin(), times.end());
        best = times.front();
        median = times[times.size() / 2];
    }
};

inline void print_heading()
{
    std::printf("%-28s %8s %10s %10s %12s %9s\n", "report", "items", "best s", "median s", "items/s", "us/item");
}

inline void print_row(const measurement &m)
{
    std::printf("%-28s %8d %10.3f %10.3f %12.0f %9.2f\n", m.report.c_str(), m.items, m.best, m.median,
                m.items / m.best, 1e6 * m.best / m.items);
    std::fflush(stdout);
}

// Compares the time per item of the largest report with that of the smallest; false when it
// grew by more than limit.
inline bool print_linearity(const std::vector<measurement> &results, double limit)
{
    if (results.size() < 2)
        return true;
    const measurement &small = results.front();
    const measurement &large = results.back();
    const double ratio = (large.best / large.items) / (small.best / small.items);
    const bool linear = ratio <= limit;
    std::printf("%.1f times the items take %.2f times the time (%.2f times the time per item): %s\n",
                static_cast<double>(large.items) / small.items, large.best / small.best, ratio,
                linear ? "linear" : "NOT linear");
    return linear;
}

}  // namespace rptlink::bench

#endif
