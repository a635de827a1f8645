// What the fuzz targets of the two item page splitters share: the input is a template, a NUL
// byte, then the report (without a NUL byte: a report split with a template that holds every
// token); each input gets an output directory of its own that already holds two earlier pages,
// which must come through untouched.
#ifndef RPTLINK_FUZZ_PAGE_SPLIT_HARNESS_H
#define RPTLINK_FUZZ_PAGE_SPLIT_HARNESS_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "vrlista.h"

namespace rptlink::fuzz {

using page_splitter = int (*)(const char *report_path, const char *template_path, const char *out_dir,
                              rl_list item_numbers, rl_list page_names, rl_list direct_texts, rl_list item_list);

struct page_split_target {
    page_splitter splitter;
    std::string_view page_prefix;  // "IT" or "CP"
    std::string_view marker_line;  // every page's first line; empty for none
};

// Splits the input's report and checks the splitter's promises on it.
void run_page_split(const page_split_target &target, const uint8_t *data, std::size_t size);

}  // namespace rptlink::fuzz

#endif
