// The project report load and sp_link_splitter_htm with a request failing, one after the other:
// the load either gives the complete section table or fails with a load code, an empty table and
// its message, and the empty part file beside the report is the only file it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "fault_fixtures.h"
#include "frame/process_state.h"
#include "rptlink/rptlink.h"
#include "sweep.h"

namespace rptlink::testing {
namespace {

using fault::request_kind;

std::vector<std::string> section_rows()
{
    std::vector<std::string> rows;
    for (const section_entry &entry : process_state.section_table)
        rows.push_back(entry.name + " " + std::string(1, entry.category ? entry.category : '-') + " " +
                       std::to_string(entry.start_pos) + "-" + std::to_string(entry.end_pos) + " " +
                       std::to_string(entry.page_count) + " " + std::to_string(entry.group_flag) +
                       std::string(1, entry.appendix_letter ? entry.appendix_letter : '-'));
    return rows;
}

struct layout {
    const char *name;
    const std::string *source;
};
void PrintTo(const layout &l, std::ostream *out) { *out << l.name; }

class ProjectReportFaults : public ::testing::TestWithParam<std::tuple<request_kind, layout>> {
protected:
    bool memory() const { return std::get<0>(GetParam()) == request_kind::memory; }
};

TEST_P(ProjectReportFaults, ReportLoadsWholeOrFailsWithItsCode)
{
    // A directory of its own without a "." in its name, so that the part file goes beside the
    // report (the base path ends at the path's first ".").
    scratch_directory scratch;
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test->name();
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    const std::filesystem::path place = scratch.path().parent_path() / ("project_faults_" + name);
    faults::empty_directory(place);
    struct remove_at_end {
        std::filesystem::path path;
        ~remove_at_end() { std::filesystem::remove_all(path); }
    } cleanup{place};
    const std::string report = (place / "project.txt").string();
    write_file(report, read_file(*std::get<1>(GetParam()).source), line_ends::lf);
    std::vector<char> path(report.begin(), report.end());
    path.push_back('\0');
    // The empty part file goes beside the base path: the path up to its first ".", which may lie
    // in a directory name.
    const std::string part_file = report.substr(0, report.find('.')) + ".1p";

    ASSERT_EQ(sp_link_splitter_htm(path.data(), "", "", nullptr, 0, 0, 0), 0);
    const std::vector<std::string> complete = section_rows();
    const std::string subtitle = process_state.report_subtitle;
    ASSERT_GT(complete.size(), 10u);
    ASSERT_FALSE(subtitle.empty());

    std::optional<message_capture> capture;
    sweep(
        std::get<0>(GetParam()),
        [&] {
            std::filesystem::remove(part_file);
            capture.reset(), capture.emplace();
        },
        [&] { return sp_link_splitter_htm(path.data(), "", "", nullptr, 0, 0, 0); },
        [&](int result, const fault_run &run) {
            EXPECT_EQ(faults::stray_files(place,
                                          [&](const std::string &file) {
                                              return file == "project.txt" || (place / file).string() == part_file;
                                          }),
                      std::vector<std::string>{});
            if (result != 0) {
                EXPECT_TRUE(run.injected);
                EXPECT_TRUE(result >= 7 && result <= 24 && result != 17) << "result " << result;
                const auto &shown = capture->messages();
                ASSERT_LE(shown.size(), 1u);
                // Memory that runs out after the load (for the topic tree) ends the call with the
                // load's out-of-memory code, and the table stays loaded.
                if (shown.empty()) {
                    EXPECT_TRUE(memory());
                    EXPECT_EQ(result, 24);
                    return;
                }
                EXPECT_EQ(shown[0], "Error while loading report: " + std::to_string(result));
                EXPECT_TRUE(process_state.section_table.empty()) << "a failed load leaves records";
                return;
            }
            EXPECT_TRUE(capture->messages().empty());
            EXPECT_EQ(section_rows(), complete);
            // The subtitle is taken when the report reads; a report that does not has none.
            if (process_state.report_subtitle != subtitle) {
                EXPECT_FALSE(memory()) << "memory ran out, and the subtitle was left out";
                EXPECT_TRUE(run.injected && (run.failed == "open" || run.failed == "seek"));
                EXPECT_EQ(process_state.report_subtitle, "");
            }
            EXPECT_TRUE(file_exists(part_file));
        });
    std::filesystem::remove(part_file);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ProjectReportFaults,
    ::testing::Combine(::testing::Values(request_kind::memory, request_kind::file_operation),
                       ::testing::Values(layout{"Contents", &faults::contents_report_source},
                                         layout{"Contract", &faults::contract_report_source})),
    [](const auto &info) {
        return std::string(std::get<0>(info.param) == request_kind::memory ? "Memory" : "Files") +
               std::get<1>(info.param).name;
    });

}  // namespace
}  // namespace rptlink::testing
