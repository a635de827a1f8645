// Converts project reports into their navigation documents with sp_link_splitter_htm, the way a
// host calls it (through the shared library, with the report's item list), beside a copy of the
// same report with cp in the same run; then takes the document's last block out of it with
// sphtml_extract_URL, which reads the document up to that block's end.
//
//   rptlink-bench-navigation [--repeat R] [--scratch DIR] --template NAVIGATION.htm
//                            REPORT ITEMS.csv [REPORT ITEMS.csv]...
//
// The reports are given smallest first. For each: its size, the best time of cp, of the
// conversion and of the extraction, the conversion's time over cp's and megabytes per second.
// The last line compares the conversion's time per megabyte of the largest report with that of
// the smallest; above the limit of linearity.h it says "NOT linear" and exits with status 1.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_support.h"
#include "linearity.h"
#include "rptlink/rptlink.h"

namespace {

using namespace rptlink::bench;
namespace fs = std::filesystem;

template <typename Work>
double best_of(int repeat, Work work)
{
    double best = 1e30;
    for (int i = 0; i < repeat; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// The shell's quoting of a path.
std::string quoted(const std::string &path)
{
    std::string text = "'";
    for (char c : path)
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

// The name of the document's last block: the last start marker line's.
std::string last_block_name(const std::string &document)
{
    std::ifstream in(document, std::ios::binary);
    std::string line, name;
    const std::string marker = "<!START \"";
    while (std::getline(in, line))
        if (const std::size_t at = line.find(marker); at != std::string::npos) {
            const std::size_t from = at + marker.size();
            name = line.substr(from, line.find('"', from) - from);
        }
    return name;
}

struct result {
    std::string report;
    double megabytes = 0, copy = 0, convert = 0, extract = 0;
    std::size_t block = 0;
};

result measure(const arguments::input &input, const arguments &args)
{
    result r;
    r.report = fs::path(input.report).filename().string();
    r.megabytes = static_cast<double>(fs::file_size(input.report)) / 1e6;
    host_list items;
    items.fill_from(input.item_list);
    const std::string copy = (args.scratch / "copy.txt").string();
    const std::string document = (args.scratch / "navigation.htm").string();
    const std::string cp = "cp " + quoted(input.report) + " " + quoted(copy);
    r.copy = best_of(args.repeat, [&] {
        if (std::system(cp.c_str()) != 0)
            throw std::runtime_error("cp failed: " + cp);
    });
    fs::remove(copy);
    std::vector<char> path(input.report.begin(), input.report.end());
    path.push_back('\0');
    r.convert = best_of(args.repeat, [&] {
        if (int code = sp_link_splitter_htm(path.data(), args.page_template.c_str(), document.c_str(), nullptr,
                                            items.get(), items.get(), 0))
            throw std::runtime_error("'" + input.report + "' does not convert: " + std::to_string(code));
    });
    const std::string name = last_block_name(document);
    r.extract = best_of(args.repeat, [&] {
        char *block = sphtml_extract_URL(name.c_str(), document.c_str());
        if (!block)
            throw std::runtime_error("the block '" + name + "' does not come out of " + document);
        r.block = std::string_view(block).size();
        sphtml_url_free_buffer(block);
    });
    fs::remove(document);
    return r;
}

}  // namespace

int main(int argc, char **argv)
{
    const arguments args = read_arguments(
        argc, argv,
        "usage: rptlink-bench-navigation [--repeat R] [--scratch DIR] --template NAVIGATION.htm REPORT ITEMS.csv...\n");
    if (args.page_template.empty()) {
        std::fputs("rptlink-bench-navigation: --template is required\n", stderr);
        return 2;
    }
    try {
        fs::create_directories(args.scratch);
        std::printf("%-38s %8s %8s %9s %9s %8s %11s %10s\n", "report", "MB", "cp s", "nav s", "nav/cp", "MB/s",
                    "extract s", "block KB");
        std::vector<result> results;
        for (const arguments::input &input : args.inputs) {
            const result r = measure(input, args);
            std::printf("%-38s %8.1f %8.3f %9.3f %9.1f %8.0f %11.4f %10.1f\n", r.report.c_str(), r.megabytes, r.copy,
                        r.convert, r.convert / r.copy, r.megabytes / r.convert, r.extract,
                        static_cast<double>(r.block) / 1e3);
            std::fflush(stdout);
            results.push_back(r);
        }
        if (results.size() >= 2) {
            auto sized = [](const result &r) {
                return sized_time{r.convert, r.megabytes, std::to_string(std::lround(r.megabytes)) + " MB"};
            };
            if (!report_linearity("MB", sized(results.front()), sized(results.back())))
                return 1;
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "rptlink-bench-navigation: %s\n", error.what());
        return 1;
    }
    return 0;
}
