// Splits item reports into pages with RUX_Create_indiv_files, or with --project project reports
// with RUV_create_indiv_files, as a host calls them, and prints items per second for each report
// and how the time per item changes with the report's size.
//
//   rptlink-bench-item-pages [--project] [--repeat R] [--scratch DIR] [--template PAGE-TEMPLATE]
//                            REPORT ITEMS.csv [REPORT ITEMS.csv]...
//
// Each report is split R times (default 3) into a fresh, empty directory under DIR (default:
// a directory beside the first report), from the given template or a small one with every
// token (written into DIR); the best and the median wall-clock time are shown.
// The reports are given smallest first; the last line compares the time per item of the
// largest with that of the smallest, which stays near 1 when the work is linear.
#include <algorithm>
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
#include "vrlista.h"
#include "vrutil.h"

namespace {

namespace fs = std::filesystem;

// Time per item of the largest report over that of the smallest above which the bench says
// the work is not linear. Measurements on one machine vary by some tens of percent.
constexpr double linearity_limit = 1.5;

using run_input = rptlink::bench::arguments::input;
using rptlink::bench::host_list;
using rptlink::bench::measurement;

void show_message(const char *message) { std::fprintf(stderr, "rptlink: %s\n", message); }

using page_splitter = int (*)(const char *, const char *, const char *, rl_list, rl_list, rl_list, rl_list);
// The item report's splitter, or the project report's with --project.
page_splitter splitter = RUX_Create_indiv_files;

// One split into an empty directory; returns its wall-clock time and the number of items.
double split_once(const std::string &report, const std::string &page_template, const fs::path &directory,
                  rl_list item_list, int &items)
{
    std::error_code error;
    fs::remove_all(directory, error);
    fs::create_directories(directory);
    host_list item_numbers, page_names, direct_texts;
    const std::string out_dir = directory.string();
    const auto start = std::chrono::steady_clock::now();
    const int result = splitter(report.c_str(), page_template.c_str(), out_dir.c_str(), item_numbers.get(),
                                page_names.get(), direct_texts.get(), item_list);
    const auto end = std::chrono::steady_clock::now();
    if (result != 1)
        throw std::runtime_error("the split of '" + report + "' failed");
    items = list2_length(item_numbers.get());
    if (list2_length(page_names.get()) != items)
        throw std::runtime_error("the split of '" + report + "' named fewer pages than items");
    fs::remove_all(directory, error);
    return std::chrono::duration<double>(end - start).count();
}

measurement measure(const run_input &input, const std::string &page_template, const fs::path &scratch, int repeat)
{
    host_list item_list;
    item_list.fill_from(input.item_list);
    measurement m;
    m.report = fs::path(input.report).filename().string();
    std::vector<double> times;
    for (int i = 0; i < repeat; ++i)
        times.push_back(split_once(input.report, page_template, scratch / "pages", item_list.get(), m.items));
    m.take(times);
    return m;
}

// A page template with every token, for runs without --template.
constexpr std::string_view page_template_text =
    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<title>_ITEM_NAME_ (item _ITEM_NUM_)</title>\n</head>\n<body>\n"
    "<h1>_ITEM_NAME_</h1>\n<p>Item _ITEM_NUM_, page written _TIME_</p>\n<ul>\n"
    "<li><a href=\"#_TARGET_PAGE_\">_ITEM_PAGE_LINK_</a></li>\n"
    "<li><a href=\"#_TARGET_MAXI_\">_MAXI_BLOCK_LINK_</a></li>\n"
    "<li><a href=\"#_TARGET_BULK_\">_BULK_LINK_</a></li>\n</ul>\n"
    "<section id=\"_DEST_PAGE_\">\n<!-- _ITEM_PAGE_ --><pre>\n</pre>\n</section>\n"
    "<section id=\"_DEST_MAXI_\">\n<!-- _ITEM_MAXI_ --><pre>\n</pre>\n</section>\n"
    "<section id=\"_DEST_BULK_\">\n<!-- _ITEM_BULK_ --><pre>\n</pre>\n</section>\n"
    "</body>\n</html>\n";

std::string write_template(const fs::path &scratch)
{
    const std::string path = (scratch / "item-page-template.htm").string();
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(page_template_text.data(), 1, page_template_text.size(), file) != page_template_text.size() ||
        std::fclose(file) != 0)
        throw std::runtime_error("cannot write the template '" + path + "'");
    return path;
}

constexpr const char usage[] =
    "usage: rptlink-bench-item-pages [--project] [--repeat R] [--scratch DIR] [--template PAGE-TEMPLATE]\n"
    "                                REPORT ITEMS.csv [REPORT ITEMS.csv]...\n";

}  // namespace

int main(int argc, char **argv)
{
    // --project chooses the splitter; the other arguments are those of every benchmark.
    std::vector<char *> other_arguments;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::string_view(argv[i]) == "--project")
            splitter = RUV_create_indiv_files;
        else
            other_arguments.push_back(argv[i]);
    }
    const rptlink::bench::arguments arguments =
        rptlink::bench::read_arguments(static_cast<int>(other_arguments.size()), other_arguments.data(), usage);
    const fs::path &scratch = arguments.scratch;
    std::string page_template = arguments.page_template;
    vrutil_set_message_handler(show_message);
    try {
        fs::create_directories(scratch);
        if (page_template.empty())
            page_template = write_template(scratch);
        rptlink::bench::print_heading();
        std::vector<measurement> results;
        for (const run_input &input : arguments.inputs) {
            results.push_back(measure(input, page_template, scratch, arguments.repeat));
            rptlink::bench::print_row(results.back());
        }
        if (!rptlink::bench::print_linearity(results, linearity_limit))
            return 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "rptlink-bench-item-pages: %s\n", error.what());
        return 1;
    }
    return 0;
}
