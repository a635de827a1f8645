// The project report's item page scanner and page splitter with a request failing, one after
// the other: the walk ends whole or at a call that fails as the scanner fails, and the split
// writes all pages or returns 0 and leaves only the files it names.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <regex>

#include "fault_fixtures.h"
#include "rptlink/rptlink.h"
#include "sweep.h"

namespace rptlink::testing {
namespace {

using fault::request_kind;
using faults::only_messages;

struct project_walk {
    std::vector<std::string> steps;
    bool failed = false;
    std::string broken;
};

// Calls the scanner from position 0 until it gives the end mark 1, which is recorded as the last
// step, or gives no text. Without either, the loop ends after call 100 with failed still false.
project_walk walk_item_pages(const std::string &report)
{
    project_walk result;
    int position = 0;
    // Kept across the calls, like the position, so the scanner gets back the value it left; the
    // step shows it as it is after the call.
    int kind = 0;
    for (int call = 0; call <= 100; ++call) {
        char component[RPTLINK_DIRECT_TEXT_SIZE] = "unchanged";
        unsigned item = 77;
        const int before = position;
        char *text = RUVGetNextItemPageAndComp(report.c_str(), &position, component, &item, &kind);
        fault::pause quiet;
        if (!text) {
            result.failed = true;
            // Weaker than asking for an unmoved position: a failed call may have gone forward, but
            // not back to pages already given.
            if (position < before)
                result.broken += "the position went back; ";
            return result;
        }
        char number[8] = "kept";
        const std::string line = text;
        // Gets the first line alone. Without a line break, find gives npos and substr takes the
        // whole text, as it does for the end mark.
        const int has_number = get_comp_num(line.substr(0, line.find('\n')).c_str(), number);
        const bool over = std::strcmp(text, "1") == 0;
        // The result of get_comp_num stands right before its buffer: 0 with an untouched buffer
        // reads 0kept. A different result and an unexpected write into the buffer both make the
        // steps differ.
        result.steps.push_back(std::to_string(position) + " " + std::to_string(item) + " " + std::to_string(kind) + " [" +
                               component + "] " + std::to_string(has_number) + number + " " + text);
        ruxext_free_item_page(text);
        if (over)
            break;
    }
    return result;
}

class ProjectPagesFaults : public ::testing::TestWithParam<request_kind> {
protected:
    bool memory() const { return GetParam() == request_kind::memory; }
    void SetUp() override
    {
        write_file(report, read_file(samples::project_pages_report), line_ends::lf);
        samples::fill_project_item_list(items);
    }

    scratch_directory dir;
    // Initialized from dir, so dir has to stay declared above it.
    const std::string report = dir.file("project.txt");
    host_list items;
};

TEST_P(ProjectPagesFaults, ItemPageWalkEndsWholeOrAtACallThatFails)
{
    const project_walk complete = walk_item_pages(report);
    ASSERT_GE(complete.steps.size(), 5u);
    std::optional<message_capture> capture;
    const request_names failed = sweep(
        GetParam(), [&] { capture.reset(), capture.emplace(); }, [&] { return walk_item_pages(report); },
        [&](const project_walk &result, const fault_run &run) {
            EXPECT_EQ(result.broken, "");
            if (!result.failed) {
                EXPECT_EQ(result.steps, complete.steps);
                EXPECT_TRUE(capture->messages().empty());
                // A file failure may pass without effect if the steps are still complete; a failed
                // request for memory has to end the walk.
                EXPECT_FALSE(memory() && run.injected) << "memory ran out, and the walk went on as if not";
                return;
            }
            EXPECT_TRUE(run.injected);
            ASSERT_LE(result.steps.size(), complete.steps.size());
            for (std::size_t i = 0; i < result.steps.size(); ++i)
                EXPECT_EQ(result.steps[i], complete.steps[i]) << "call " << i;
            // The scanner names its out-of-memory failures; it cannot open or reach the report
            // without a word.
            if (memory()) {
                EXPECT_EQ(capture->messages().size(), 1u);
                EXPECT_TRUE(only_messages(*capture, {samples::out_of_memory_text, samples::out_of_memory_line,
                                                     samples::out_of_memory_project_page}));
            } else {
                // No count is asked here, unlike for memory: an empty capture passes, and if there
                // is a message it has to be this one.
                EXPECT_TRUE(only_messages(*capture, {samples::error_in_project_page_scan}));
            }
        });
    EXPECT_EQ(failed, (memory() ? request_names{"allocation", "new"} : request_names{"open", "seek"}))
        << "the kinds of request that failed over the sweep";
}

bool is_project_page(const std::string &name)
{
    // The whole name has to fit: CP000007.htm is a page, while CP7.htm or a name with a further
    // suffix is not.
    static const std::regex names("CP[0-9]{6}\\.htm");
    return std::regex_match(name, names);
}

TEST_P(ProjectPagesFaults, ItemPagesAreAllWrittenOrTheSplitFails)
{
    scoped_environment_variable fixed_time("SOURCE_DATE_EPOCH", "86400");
    const std::string page_template = dir.file("template.htm");
    write_file(page_template, read_file(samples::item_page_template));
    const std::filesystem::path out = dir.path() / "pages";
    const std::string out_dir = out.string();
    std::optional<host_list> numbers, pages, directs;
    // Replaces the three lists by new ones. The optionals are empty until the first call, so it
    // has to come before lists and before the split, which both dereference them.
    auto renew = [&] {
        numbers.reset(), pages.reset(), directs.reset();
        numbers.emplace(), pages.emplace(), directs.emplace();
    };
    auto lists = [&] {
        auto entries = numbers->entries();
        for (auto *list : {&*pages, &*directs})
            for (auto &entry : list->entries())
                entries.push_back(entry);
        return entries;
    };
    renew();
    faults::empty_directory(out);
    ASSERT_EQ(RUV_create_indiv_files(report.c_str(), page_template.c_str(), out_dir.c_str(), *numbers, *pages, *directs, items), 1);
    const auto complete_files = faults::directory_files(out);
    const auto complete_lists = lists();
    ASSERT_GE(complete_files.size(), 5u);

    std::optional<message_capture> capture;
    const request_names failed = sweep(
        GetParam(),
        [&] {
            // Directory and lists start empty in each run, or pages and entries of an earlier run
            // would pass for those of this one.
            faults::empty_directory(out);
            renew();
            capture.reset(), capture.emplace();
        },
        [&] {
            return RUV_create_indiv_files(report.c_str(), page_template.c_str(), out_dir.c_str(), *numbers, *pages,
                                          *directs, items);
        },
        [&](int result, const fault_run &run) {
            // Nothing but pages: the call's own files are gone, unless the system refused a removal.
            const std::string refused = faults::removal_refused(run.failed, run.path);
            // Comes before the look at the result, so it holds for failed splits too: they may
            // leave pages, but no other file except one whose removal was refused.
            EXPECT_EQ(faults::stray_files(out, [&](const std::string &name) { return is_project_page(name) || name == refused; }),
                      std::vector<std::string>{});
            if (memory()) {
                EXPECT_TRUE(only_messages(*capture, {samples::out_of_memory_text, samples::out_of_memory_line,
                                                     samples::out_of_memory_project_page, samples::out_of_memory_growth}));
            } else {
                EXPECT_TRUE(only_messages(*capture, {samples::cannot_open(report), samples::cannot_seek_location,
                                                     samples::error_in_project_page_scan}));
            }
            if (result == 0) {
                EXPECT_TRUE(run.injected) << "the split failed without a failure";
                return;
            }
            ASSERT_EQ(result, 1);
            // Compared before the exception for part files, which excuses a difference in the
            // pages but not in the lists.
            EXPECT_EQ(lists(), complete_lists);
            // A part file that does not open when its page is written counts as absent.
            if (run.failed == "open" && std::regex_match(std::filesystem::path(run.path).filename().string(),
                                                         std::regex("[PMB][0-9]{6}\\..*\\.tmp")))
                return;
            auto files = faults::directory_files(out);
            files.erase(refused);
            EXPECT_EQ(files, complete_files);
            EXPECT_FALSE(run.injected && memory()) << "memory ran out, and the split went on as if not";
        });
    // The split's memory failures are expected under new alone, the walk's under allocation too.
    // The set has to match exactly, so a kind of request that the sweep no longer reaches fails
    // here even if the runs pass.
    EXPECT_EQ(failed, (memory() ? request_names{"new"} : request_names{"close", "open", "remove", "rename", "seek", "write"}))
        << "the kinds of request that failed over the sweep";
}

INSTANTIATE_TEST_SUITE_P(Requests, ProjectPagesFaults, ::testing::Values(request_kind::memory, request_kind::file_operation),
                         [](const auto &info) { return info.param == request_kind::memory ? "Memory" : "Files"; });

}  // namespace
}  // namespace rptlink::testing
