// The project report's navigation document (sp_link_splitter_htm: the load, the topic tree and
// the document writer) and the block extraction with a request failing, one after the other: the
// conversion either writes the complete document and hands out the complete navigation tree, or
// fails with a load code (and its message) or the writer's result, and then hands out nothing;
// the extraction gives the whole block or nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "fault_fixtures.h"
#include "project_report/report_structure.h"
#include "rptlink/rptlink.h"
#include "sweep.h"

namespace rptlink::testing {
namespace {

using fault::request_kind;

std::vector<std::string> section_rows()
{
    std::vector<std::string> rows;
    for (const section_entry &entry : report_structure->section_table)
        rows.push_back(entry.name + " " + std::string(1, entry.category ? entry.category : '-') + " " +
                       std::to_string(entry.start_pos) + "-" + std::to_string(entry.end_pos) + " " +
                       std::to_string(entry.page_count) + " " + std::to_string(entry.group_flag) +
                       std::string(1, entry.appendix_letter ? entry.appendix_letter : '-'));
    return rows;
}

// The navigation tree as text, one line a node, indented by its depth; the tree is deleted.
std::string take_tree(rl_list list, int depth = 0)
{
    std::string text;
    for (int i = 0; i < list2_length(list); ++i) {
        uint64_t node = 0;
        const char *title = list2_get_item(list, i, &node);
        text += std::string(static_cast<std::size_t>(depth) * 2, ' ') + (title ? title : "?") + "\n";
        if (node)
            text += take_tree(static_cast<rl_list>(node), depth + 1);
    }
    list2_delete(list);
    return text;
}

struct layout {
    const char *name;
    const std::string *source;
};
void PrintTo(const layout &l, std::ostream *out) { *out << l.name; }

class ProjectReportFaults : public ::testing::TestWithParam<std::tuple<request_kind, layout>> {
protected:
    bool memory() const { return std::get<0>(GetParam()) == request_kind::memory; }

    // Its name holds a ".", which is no part of the report's suffix.
    scratch_directory place;
    const std::string report = place.file("project.txt");
    const std::string document = place.file("document.htm");
    // The part file of the load: beside the report, its name's suffix replaced.
    const std::string part_file = place.file("project.1p");
    const std::string earlier_document = "<html>an earlier document</html>\n";
};

constexpr rl_list no_tree = 0x5e5e5e5e;  // what the caller's place holds before the call

TEST_P(ProjectReportFaults, DocumentIsWrittenWholeOrNothingIsHandedOut)
{
    write_file(report, read_file(*std::get<1>(GetParam()).source), line_ends::lf);
    std::vector<char> path(report.begin(), report.end());
    path.push_back('\0');
    host_list items;
    auto convert = [&](rl_list &tree) {
        return sp_link_splitter_htm(path.data(), samples::navigation_template.c_str(), document.c_str(), &tree, items,
                                    items, 0);
    };

    rl_list tree = no_tree;
    ASSERT_EQ(convert(tree), RPTLINK_NAV_DONE);
    const std::vector<std::string> complete_sections = section_rows();
    const std::string complete_document = read_file(document);
    const std::string complete_tree = take_tree(tree);
    ASSERT_GT(complete_sections.size(), 10u);
    ASSERT_FALSE(report_structure->report_subtitle.empty());
    ASSERT_GT(complete_tree.size(), 100u);

    std::optional<message_capture> capture;
    const request_names failed = sweep(
        std::get<0>(GetParam()),
        [&] {
            std::filesystem::remove(part_file);
            for (const std::string &left : own_files_in(place.path()))  // by a refused removal
                std::filesystem::remove(place.file(left));
            write_file(document, earlier_document, line_ends::lf);
            tree = no_tree;
            capture.reset(), capture.emplace();
        },
        [&] { return convert(tree); },
        [&](int result, const fault_run &run) {
            // The call's own files are gone, unless the system refused a removal.
            const std::string refused = faults::removal_refused(run.failed, run.path);
            EXPECT_EQ(faults::stray_files(place.path(),
                                          [&](const std::string &file) {
                                              return file == "project.txt" || place.file(file) == part_file ||
                                                     file == "document.htm" || file == refused;
                                          }),
                      std::vector<std::string>{});
            if (result != RPTLINK_NAV_DONE) {
                EXPECT_TRUE(run.injected);
                EXPECT_EQ(read_file(document), earlier_document) << "a failed conversion changed the earlier document";
                EXPECT_EQ(tree, no_tree) << "a failed conversion handed out a navigation tree";
                const auto &shown = capture->messages();
                ASSERT_LE(shown.size(), 1u);
                if (shown.empty()) {
                    // The document writer's results, or memory that ran out for the topic tree (the
                    // load's out-of-memory code).
                    EXPECT_TRUE(result == RPTLINK_NAV_OUT_OF_MEMORY || result == RPTLINK_NAV_FILE_FAILED ||
                                result == RPTLINK_LOAD_OUT_OF_MEMORY)
                        << "result " << result;
                    EXPECT_EQ(memory(), result != RPTLINK_NAV_FILE_FAILED) << "result " << result;
                    return;
                }
                EXPECT_TRUE(result >= RPTLINK_LOAD_BAD_PATH && result <= RPTLINK_LOAD_OUT_OF_MEMORY &&
                            result != RPTLINK_NAV_NO_TITLE_LINE)
                    << "result " << result;
                EXPECT_EQ(shown[0], "Error while loading report: " + std::to_string(result));
                EXPECT_TRUE(report_structure->section_table.empty()) << "a failed load leaves records";
                return;
            }
            EXPECT_TRUE(capture->messages().empty());
            EXPECT_EQ(section_rows(), complete_sections);
            ASSERT_NE(tree, no_tree);
            EXPECT_EQ(take_tree(tree), complete_tree);
            EXPECT_TRUE(file_exists(part_file));
            const std::string written = read_file(document);
            // The subtitle, the document's title, is taken when the report reads; without it the
            // title is the report's file name.
            if (written != complete_document) {
                EXPECT_FALSE(memory()) << "memory ran out, and a wrong document was reported as written";
                EXPECT_TRUE(run.injected && (run.failed == "open" || run.failed == "seek"));
                EXPECT_EQ(report_structure->report_subtitle, "");
                EXPECT_NE(written.find("project.txt"), std::string::npos);
            }
        });
    EXPECT_EQ(failed, (memory() ? request_names{"new"} : request_names{"close", "open", "remove", "rename", "seek", "write"}))
        << "the kinds of request that failed over the sweep";
    std::filesystem::remove(part_file);
}

TEST_P(ProjectReportFaults, BlockComesOutWholeOrNotAtAll)
{
    write_file(report, read_file(*std::get<1>(GetParam()).source), line_ends::lf);
    std::vector<char> path(report.begin(), report.end());
    path.push_back('\0');
    ASSERT_EQ(sp_link_splitter_htm(path.data(), samples::navigation_template.c_str(), document.c_str(), nullptr, 0, 0, 0),
              RPTLINK_NAV_DONE);
    for (const char *name : {"#Project Information", "Appendices", "Input_stats"}) {
        SCOPED_TRACE(name);
        char *whole = sphtml_extract_URL(name, document.c_str());
        ASSERT_NE(whole, nullptr);
        const std::string complete = whole;
        sphtml_url_free_buffer(whole);
        std::optional<message_capture> capture;
        const request_names failed = sweep(
            std::get<0>(GetParam()), [&] { capture.reset(), capture.emplace(); },
            [&] { return sphtml_extract_URL(name, document.c_str()); },
            [&](char *block, const fault_run &run) {
                if (block) {
                    EXPECT_TRUE(faults::same_text(block, complete));
                    EXPECT_TRUE(capture->messages().empty());
                } else {
                    EXPECT_TRUE(run.injected);
                    // Memory for the block has its message; a document that does not open has none.
                    EXPECT_EQ(capture->messages(),
                              memory() ? std::vector<std::string>{std::string(samples::out_of_memory_extract)}
                                       : std::vector<std::string>{});
                }
                sphtml_url_free_buffer(block);
            });
        EXPECT_EQ(failed, (memory() ? request_names{"allocation", "new"} : request_names{"open"}))
            << "the kinds of request that failed over the sweep";
    }
    std::filesystem::remove(part_file);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ProjectReportFaults,
    ::testing::Combine(::testing::Values(request_kind::memory, request_kind::file_operation),
                       ::testing::Values(layout{"Contents", &samples::contents_report},
                                         layout{"Contract", &samples::contract_report})),
    [](const auto &info) {
        return std::string(std::get<0>(info.param) == request_kind::memory ? "Memory" : "Files") +
               std::get<1>(info.param).name;
    });

}  // namespace
}  // namespace rptlink::testing
