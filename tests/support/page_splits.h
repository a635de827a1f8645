// A test of one of the two item page splitters: the report and the template in one scratch
// directory, the pages in another, the host's lists, fixed page times, and pages read as this
// platform's text files hold them. The page scanners' state is clear before and after each test.
#ifndef RPTLINK_TESTS_PAGE_SPLITS_H
#define RPTLINK_TESTS_PAGE_SPLITS_H

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "fixtures.h"

namespace rptlink::testing {

// A template that uses every token, each piece inserted after its own line.
inline const std::string every_token_template = lines({
    "<html><title>_ITEM_NAME_ _ITEM_NUM_</title>",
    "<p>written _TIME_</p>",
    "<a href=\"#_TARGET_PAGE_\">_ITEM_PAGE_LINK_</a>",
    "<a href=\"#_TARGET_MAXI_\">_MAXI_BLOCK_LINK_</a>",
    "<a href=\"#_TARGET_BULK_\">_BULK_LINK_</a>",
    "<a name=\"_DEST_PAGE_\"></a><pre>_ITEM_PAGE_",
    "</pre><a name=\"_DEST_MAXI_\"></a><pre>_ITEM_MAXI_",
    "</pre><a name=\"_DEST_BULK_\"></a><pre>_ITEM_BULK_",
    "</pre></html>",
});

using page_splitter = int (*)(const char *report_path, const char *template_path, const char *out_dir,
                              rl_list item_numbers, rl_list page_names, rl_list direct_texts, rl_list item_list);

class page_split_test : public ::testing::Test {
protected:
    page_split_test(page_splitter splitter, std::initializer_list<std::pair<std::string_view, uint64_t>> item_names);

    void SetUp() override;
    void TearDown() override;

    // Writes the report (with ends) and the template, and splits into the output directory.
    int split(const std::string &report, const std::string &template_text, line_ends ends = host_line_ends);
    int split_into(const std::string &directory)
    {
        return split_into(directory, item_numbers, page_names, direct_texts);
    }
    int split_into(const std::string &directory, rl_list numbers, rl_list names, rl_list texts);

    // A page as this platform's text files hold it.
    std::string page(const std::string &name) const { return read_file(out.file(name)); }
    static std::string as_written(const std::string &text) { return with_line_ends(text, host_line_ends); }

    page_splitter splitter_;
    std::optional<scoped_environment_variable> epoch;
    scratch_directory input;
    scratch_directory out;
    std::string report_path = input.file("report.rpt");
    std::string template_path = input.file("item-page.htm");
    host_list items;
    host_list item_numbers;
    host_list page_names;
    host_list direct_texts;
    rl_list item_list = 0;  // the host's item list when not items
};

}  // namespace rptlink::testing

#endif
