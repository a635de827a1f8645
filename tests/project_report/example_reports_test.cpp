// The shipped example project reports, made by the report generator, load into the sections
// they are written with: each section holds its own heading and ends where the next begins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "project_report/report_structure.h"
#include "project_report/project_report_load.h"
#include "project_report/topic_tree.h"
#include "sample_reports.h"
#include "support/fixtures.h"

namespace {

using rptlink::report_structure;
using rptlink::section_entry;
using namespace rptlink::testing;

// One shipped report with what its load must give. The section count takes in the group rows as
// well, since they stand in the same table as the sections with text.
struct example_report {
    const char *file;
    bool contract;
    std::size_t sections;
};

// Brings a section name to the form its heading line has in the report. Trailing blanks go because
// the caller puts a newline right after the name when it searches. The lambda takes unsigned char
// since toupper is undefined for negative values.
std::string upper_case_trimmed(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

class ExampleReports : public ::testing::TestWithParam<example_report> {
protected:
    // The counter lives in the shared report_structure and would otherwise carry over from one
    // report's load to the next.
    void SetUp() override { report_structure->bulk_summary_counter = 0; }

    // Must stay declared ahead of current, which is built from its path; members are destroyed in
    // reverse order, so current goes first.
    scratch_directory directory;
    scoped_current_directory current{directory.path()};
};

TEST_P(ExampleReports, EverySectionHoldsItsOwnText)
{
    const std::string bytes = read_file(std::string(RPTLINK_EXAMPLES_DIR) + "/" + GetParam().file);
    ASSERT_FALSE(bytes.empty());
    // The copy is written with plain line feeds on each host, because the loaded positions are
    // used below as indexes into bytes.
    write_file("report.txt", bytes, line_ends::lf);
    ASSERT_EQ(rptlink::load_project_report("report.txt"), RPTLINK_NAV_DONE);
    const auto &table = report_structure->section_table;
    ASSERT_EQ(table.size(), GetParam().sections);
    EXPECT_EQ(report_structure->contract_layout, GetParam().contract ? 1 : 0);

    // Holds the name from the last group row passed. The equipment list and cost summary rows come
    // after the row of their group, so their headings must show this name.
    std::string group_name;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const section_entry &entry = table[i];
        SCOPED_TRACE(std::to_string(i) + " " + entry.name);
        // A group row names a report group and covers no text of its own, so both positions are 0
        // and the range checks are skipped.
        if (entry.group_flag) {
            EXPECT_EQ(entry.category, 'R');
            EXPECT_EQ(entry.start_pos, 0);
            EXPECT_EQ(entry.end_pos, 0);
            group_name = entry.name;
            continue;
        }
        // These two asserts must come before the substr calls: an end before the start would
        // become a huge unsigned length, and a position past the end would throw.
        ASSERT_LE(entry.start_pos, entry.end_pos);
        ASSERT_LE(static_cast<std::size_t>(entry.end_pos), bytes.size());
        const std::string text = bytes.substr(static_cast<std::size_t>(entry.start_pos),
                                              static_cast<std::size_t>(entry.end_pos - entry.start_pos));
        // The end position is exclusive, so this is the first byte after the section. For a
        // section that reaches the end of the report it is an empty string.
        const std::string next = bytes.substr(static_cast<std::size_t>(entry.end_pos), 1);
        if (entry.name == "Title page") {  // up to and including the heading page's page line
            // Searching from size - 2 steps over the closing newline and finds the one before the
            // last line. In "A\n\f X\n" it finds index 1, and index 2 is the form feed.
            EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1, 1), "\f");
        } else if (entry.name == "Input stats") {
            EXPECT_NE(text.find("  2*  T 1   "), std::string::npos);
            EXPECT_TRUE(text.ends_with(" *** END OF INPUT STATISTICS ***\n"));
        } else if (entry.name == "Barcharts") {
            EXPECT_NE(text.find("COMMISSIONING"), std::string::npos);
            EXPECT_EQ(static_cast<std::size_t>(entry.end_pos), bytes.size());
        } else if (entry.category == 'A') {
            EXPECT_NE(text.find(std::string("APPENDIX ") + entry.appendix_letter), std::string::npos);
            // The next letter's heading must be absent: a section for appendix B that ran on into
            // "APPENDIX C" would fail here.
            EXPECT_EQ(text.find(std::string("APPENDIX ") + static_cast<char>(entry.appendix_letter + 1)), std::string::npos);
            EXPECT_EQ(next, "\f");
        } else if (entry.name == "Equipment List") {
            EXPECT_NE(text.find(" EQUIPMENT LIST - REPORT GROUP " + group_name + "\n"), std::string::npos);
            EXPECT_EQ(next, "\f");
        } else if (entry.name == "Report group cost summary") {
            EXPECT_NE(text.find(" COST SUMMARY - REPORT GROUP " + group_name + "\n"), std::string::npos);
            EXPECT_EQ(next, "\f");
        } else if (entry.category == 'P' || entry.category == 'C' || entry.category == 'R') {
            // A chapter, or a contract report, which ends at a page whose first lines are empty.
            EXPECT_NE(text.find("\n " + upper_case_trimmed(entry.name) + "\n"), std::string::npos);
            // The conditional binds last: a form feed is expected for 'P' in both layouts and for
            // the other categories without the contract layout, a newline for 'C' and 'R' with it.
            EXPECT_EQ(next, entry.category == 'P' || !GetParam().contract ? "\f" : "\n");
        } else {  // the contract structure, the contents
            EXPECT_EQ(next, "\f");
        }
    }

    // Every group of the contents is in the tree, after the summary of report groups.
    rptlink::topic_tree tree = rptlink::build_topic_tree();
    // Receives the handle of the list below the root's entry for the groups, which stands one
    // place later in the contract layout. Its nine items are the summary at 0 and eight groups at
    // 1 to 8.
    uint64_t groups = 0;
    list2_get_item(tree.root(), GetParam().contract ? 3 : 2, &groups);
    ASSERT_EQ(list2_length(groups), 9);
    EXPECT_STREQ(list2_get_item(groups, 0, nullptr),
                 GetParam().contract ? "Summaries By Report Group " : "Summary of report groups");
    EXPECT_STREQ(list2_get_item(groups, 8, nullptr), "AREA 008  COOLING WATER");
}

INSTANTIATE_TEST_SUITE_P(Shipped, ExampleReports,
                         ::testing::Values(example_report{"project-report-contents.txt", false, 43},
                                           example_report{"project-report-contract.txt", true, 47}),
                         [](const auto &info) { return std::string(info.param.contract ? "Contract" : "Contents"); });

}  // namespace
