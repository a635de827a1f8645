// The child side of the benchmark: one run of one operation in a process of its own.
#ifndef RPTLINK_BENCH_OPERATIONS_H
#define RPTLINK_BENCH_OPERATIONS_H

#include <array>
#include <string>
#include <string_view>

namespace rptlink::bench {

// The item-page template's insertion marks, each alone on a line: a template of these three
// lines gives pages from which the sizes of an item's part files can be read.
inline constexpr std::array<std::string_view, 3> part_marks{"_ITEM_PAGE_\n", "_ITEM_MAXI_\n", "_ITEM_BULK_\n"};

struct operation_run {
    std::string operation;  // item-pages, project-pages, item-doc, item-doc-old, navigation, extract
    std::string report;     // for extract: the navigation document
    std::string item_list;  // CSV: number,name
    std::string page_template;  // for extract: the block's name
    std::string output;     // the pages' directory, or the document (for extract: the block)
    // Written after the call, when named: the host's lists, the size of each page, the sizes of
    // each item's part files (pages of the marks' template).
    std::string lists_file;
    std::string page_sizes_file;
    std::string part_sizes_file;
};

// Prints "<seconds of the call> <resident kilobytes before it>"; throws when the call fails.
int run_operation(const operation_run &run);

}  // namespace rptlink::bench

#endif
