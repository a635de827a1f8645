// The item report's scanners and page splitter with a request failing, one after the other:
// every walk either ends as the complete walk does, or stops at a call that fails as the
// scanners fail (no text, the position and item number as documented, the message of the
// failure), and every split ends with all pages written or with result 0.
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

using samples::cannot_seek_location;
using samples::cannot_seek_position;
using samples::out_of_memory_growth;
using samples::out_of_memory_line;
using samples::out_of_memory_text;

// A walk call by call as a host makes it, from the start until the end mark or a failure.
struct walk {
    std::vector<std::string> steps;  // one line per call: the position after it, the item, the text
    bool failed = false;             // a call gave no text
    bool retried = false;            // a call gave no text, and the same call again gave one
    std::string broken;              // what a failed call did that it must not
};

using samples::cannot_open;

// With retry, a host that calls again with the same position when a call gave no text, once.
walk walk_sheets(const std::string &report, bool locate_first, bool retry = false)
{
    walk result;
    int position = 0;
    for (int call = 0;; ++call) {
        // The outputs get marker values before the call. One that the call leaves alone shows as
        // such in the step, and 77 lets the check after a failed call tell a written 0 from an
        // untouched variable.
        char direct[RPTLINK_DIRECT_TEXT_SIZE] = "unchanged";
        unsigned item = 77;
        int kind = -5;
        const int before = position;
        const int locate = locate_first && call == 0 ? 1 : 0;
        char *text = Get_ItemPage_and_Direct_many(report.c_str(), direct, &position, &item, locate, &kind);
        // The position must not have moved, or this would not be the same call again. If the retry
        // gives a text, the failed mark is cleared and the step is recorded as for a first
        // attempt; if not, the mark stays and the walk ends. The outputs are not set back in
        // between, so traces of the failed call can show in the step.
        if (!text && retry && !result.failed && position == before) {
            result.failed = true;  // once: the next call is the retry
            text = Get_ItemPage_and_Direct_many(report.c_str(), direct, &position, &item, locate, &kind);
            if (text)
                result.failed = false, result.retried = true;
        }
        // The strings built from here on are the test's own requests, not the scanner's. The pause
        // is a local of the loop body, so it ends with this pass and the next scanner call runs
        // without it.
        fault::pause quiet;
        if (!text) {
            result.failed = true;
            if (position != before)
                result.broken += "the position moved; ";
            if (item != 0)
                result.broken += "the item number is not 0; ";
            return result;
        }
        const bool over = std::strcmp(text, "1") == 0;
        const char *summary = rux_seperate_item_maxi(text);
        // One string holds what a call gave, so two walks compare as two vectors. Position 120,
        // item 3, kind 1 and an untouched direct text give a step that starts with 120 3 1
        // [unchanged]. It has to be built before the text is freed.
        result.steps.push_back(std::to_string(position) + " " + std::to_string(item) + " " + std::to_string(kind) +
                               " [" + direct + "] " + text + " | " + (summary ? summary : "no summary block"));
        ruxext_free_item_page(text);
        // A 1 from the locating call does not end the walk. The count stops a scanner that does
        // not come to its end: calls are numbered from 0, so the last step is then that of call
        // 101, and failed is still false.
        if ((over && !locate) || call > 100)
            return result;
    }
}

walk walk_bulks(const std::string &report, rl_list items, bool locate_first, bool adjust)
{
    walk result;
    int position = 0;
    for (int call = 0;; ++call) {
        unsigned item = 77;
        const int before = position;
        const int locate = locate_first && call == 0 ? 1 : 0;
        char *text = Get_Item_Bulks(report.c_str(), &position, &item, locate, items);
        if (text && adjust && std::strcmp(text, "1") != 0) {
            // This runs before the pause, so its own request for memory can be the one that fails.
            // It gets the address of the pointer and can put another buffer there; the walk
            // records and frees what text points to afterwards, so the returned pointer has to
            // agree with it.
            char *adjusted = bulks_adjust_initial_header(&text);
            fault::pause quiet;
            if (adjusted != text)
                result.broken += "the adjusted text is not the one the address points to; ";
        }
        // The pause in the block above ended with that block, so the checks and the step need one
        // of their own.
        fault::pause quiet;
        if (!text) {
            result.failed = true;
            if (position != before)
                result.broken += "the position moved; ";
            if (item != 0)
                result.broken += "the item number is not 0; ";
            return result;
        }
        const bool over = std::strcmp(text, "1") == 0;
        result.steps.push_back(std::to_string(position) + " " + std::to_string(item) + " " + text);
        ruxext_free_item_page(text);
        if ((over && !locate) || call > 100)
            return result;
    }
}

// A failed walk is the complete walk up to the call that failed.
::testing::AssertionResult is_prefix(const walk &partial, const walk &complete)
{
    // The sizes come first because the loop indexes the complete walk by the steps of the partial
    // one. If call 3 fails, steps 0 to 2 are there and must match; a walk that failed at its first
    // call has no steps and passes.
    if (partial.steps.size() > complete.steps.size())
        return ::testing::AssertionFailure() << "more calls than the complete walk";
    for (std::size_t i = 0; i < partial.steps.size(); ++i)
        if (partial.steps[i] != complete.steps[i])
            return ::testing::AssertionFailure() << "call " << i << " differs:\n"
                                                 << partial.steps[i] << "\nwhere the complete walk gave\n"
                                                 << complete.steps[i];
    return ::testing::AssertionSuccess();
}

class ItemExtractionFaults : public ::testing::TestWithParam<request_kind> {
protected:
    bool memory() const { return GetParam() == request_kind::memory; }

    // Has to stay declared above report, whose initializer calls dir.file: members are initialized
    // in the order of their declaration.
    scratch_directory dir;
    const std::string report = dir.file("report.txt");
    void SetUp() override { write_file(report, read_file(faults::item_report_source), line_ends::lf); }
};

TEST_P(ItemExtractionFaults, SheetWalkEndsWholeOrAtACallThatFails)
{
    for (bool locate : {false, true}) {
        SCOPED_TRACE(locate ? "after locating the first sheet" : "from the start");
        const walk complete = walk_sheets(report, locate);
        ASSERT_GT(complete.steps.size(), 5u);
        std::optional<message_capture> capture;
        // sweep takes the preparation of a run, the calls under test and the check of their
        // result. The capture is renewed in the preparation, so that a message from one run is not
        // counted in the next.
        const request_names failed = sweep(
            GetParam(), [&] { capture.reset(), capture.emplace(); },
            [&] { return walk_sheets(report, locate); },
            [&](const walk &result, const fault_run &run) {
                EXPECT_EQ(result.broken, "");
                if (!result.failed) {
                    EXPECT_EQ(result.steps, complete.steps);
                    EXPECT_TRUE(capture->messages().empty());
                    // A file operation may fail and the walk still end whole, as long as its steps
                    // are the complete ones. Memory has no such allowance: a failed request has to
                    // end the walk.
                    if (memory()) {
                        EXPECT_FALSE(run.injected) << "memory ran out, and the walk went on as if not";
                    }
                    return;
                }
                EXPECT_TRUE(run.injected);
                EXPECT_TRUE(is_prefix(result, complete));
                EXPECT_EQ(capture->messages().size(), 1u);
                if (memory()) {
                    EXPECT_TRUE(only_messages(*capture, {out_of_memory_text, out_of_memory_line}));
                } else {
                    EXPECT_TRUE(only_messages(*capture, {cannot_open(report), cannot_seek_position}));
                }
            });
        // Guards the sweep itself. If the scanner no longer made a seek, the runs above could
        // still pass, but the set of names would differ.
        EXPECT_EQ(failed, (memory() ? request_names{"allocation", "new"} : request_names{"open", "seek"}))
            << "the kinds of request that failed over the sweep";
    }
}

// A host that calls again after a call that ran out of memory or could not read the report
// walks on as if nothing had happened: a failed call changes nothing that the next one reads,
// the area bulk flag included.
TEST_P(ItemExtractionFaults, SheetWalkRetriedAfterAFailedCallGoesOnUnchanged)
{
    const walk complete = walk_sheets(report, false);
    const request_names failed = sweep(
        GetParam(), [] {}, [&] { return walk_sheets(report, false, true); },
        [&](const walk &result, const fault_run &) {
            EXPECT_EQ(result.broken, "");
            // The failure is expected to hit the first call and not its repetition. The steps then
            // have to equal the complete walk, with no gap and no doubled step where the failure
            // was.
            EXPECT_FALSE(result.failed) << "the retry failed too";
            EXPECT_EQ(result.steps, complete.steps);
        });
    EXPECT_EQ(failed, (memory() ? request_names{"allocation", "new"} : request_names{"open", "seek"}))
        << "the kinds of request that failed over the sweep";
}

TEST_P(ItemExtractionFaults, BulkWalkEndsWholeOrAtACallThatFails)
{
    host_list items;
    faults::fill_item_list(items);
    for (bool locate : {false, true}) {
        for (bool adjust : {false, true}) {
            SCOPED_TRACE(std::string(locate ? "after locating the listing" : "from the start") +
                         (adjust ? ", each text adjusted" : ""));
            const walk complete = walk_bulks(report, items, locate, adjust);
            // Needed for memory failures with adjust on: a text whose header could not be made is
            // compared with its step from this walk.
            const walk unadjusted = walk_bulks(report, items, locate, false);
            ASSERT_GE(complete.steps.size(), 2u);
            std::optional<message_capture> capture;
            const request_names failed = sweep(
                GetParam(), [&] { capture.reset(), capture.emplace(); },
                [&] { return walk_bulks(report, items, locate, adjust); },
                [&](const walk &result, const fault_run &run) {
                    EXPECT_EQ(result.broken, "");
                    if (!result.failed) {
                        // Without memory for the header the text stays as it was.
                        if (memory() && adjust && run.injected) {
                            ASSERT_EQ(result.steps.size(), complete.steps.size());
                            for (std::size_t i = 0; i < complete.steps.size(); ++i) {
                                // The check does not know which text was being adjusted when
                                // memory ran out, so either form will do at each step. If it was
                                // the second of four, steps 0, 2 and 3 match the adjusted walk and
                                // step 1 the unadjusted one.
                                EXPECT_TRUE(result.steps[i] == complete.steps[i] ||
                                            result.steps[i] == unadjusted.steps[i]);
                            }
                        } else {
                            EXPECT_EQ(result.steps, complete.steps);
                            // An injected memory failure gets here only with adjust off. It then
                            // belongs to the scanner, which must not end the walk as if whole.
                            EXPECT_FALSE(memory() && run.injected) << "memory ran out, and the walk went on as if not";
                        }
                        EXPECT_TRUE(capture->messages().empty());
                        return;
                    }
                    EXPECT_TRUE(run.injected);
                    EXPECT_TRUE(is_prefix(result, complete));
                    EXPECT_EQ(capture->messages().size(), 1u);
                    if (memory()) {
                        EXPECT_TRUE(only_messages(*capture, {out_of_memory_text, out_of_memory_line, out_of_memory_growth}));
                    } else {
                        EXPECT_TRUE(only_messages(*capture, {cannot_open(report), cannot_seek_location}));
                    }
                });
            EXPECT_EQ(failed, (memory() ? request_names{"allocation", "new"} : request_names{"open", "seek"}))
                << "the kinds of request that failed over the sweep";
        }
    }
}

}  // namespace
}  // namespace rptlink::testing

namespace rptlink::testing {
namespace {
// Covers the test defined further below as well, since an instantiation applies to the whole suite
// wherever its tests stand.
INSTANTIATE_TEST_SUITE_P(Requests, ItemExtractionFaults,
                         ::testing::Values(request_kind::memory, request_kind::file_operation),
                         [](const auto &info) { return info.param == request_kind::memory ? "Memory" : "Files"; });
}  // namespace
}  // namespace rptlink::testing

namespace rptlink::testing {
namespace {

bool is_page(const std::string &name)
{
    // regex_match wants the whole name to fit: IT000012.htm is a page, IT12.htm and
    // IT000012.htm.tmp are not.
    static const std::regex names("IT[0-9]{6}\\.htm");
    return std::regex_match(name, names);
}

// The three lists that a split fills. They are optional so that renew can replace them between
// runs; until its first call they hold nothing, and neither all nor the split may use them.
struct split_lists {
    std::optional<host_list> item_numbers, page_names, direct_texts;
    void renew()
    {
        item_numbers.reset(), page_names.reset(), direct_texts.reset();
        item_numbers.emplace(), page_names.emplace(), direct_texts.emplace();
    }
    std::vector<std::pair<std::string, uint64_t>> all() const
    {
        auto entries = item_numbers->entries();
        for (auto lists : {&*page_names, &*direct_texts})
            for (auto &entry : lists->entries())
                entries.push_back(entry);
        return entries;
    }
};

TEST_P(ItemExtractionFaults, ItemPagesAreAllWrittenOrTheSplitFails)
{
    // Fixes the time for code that takes it from this variable, so that a date in a page does not
    // make two runs differ.
    scoped_environment_variable fixed_time("SOURCE_DATE_EPOCH", "86400");
    host_list items;
    faults::fill_item_list(items);
    const std::string page_template = dir.file("template.htm");
    write_file(page_template, read_file(faults::item_page_template_source));
    const std::filesystem::path out = dir.path() / "pages";
    const std::string out_dir = out.string();

    split_lists lists;
    lists.renew();
    faults::empty_directory(out);
    ASSERT_EQ(RUX_Create_indiv_files(report.c_str(), page_template.c_str(), out_dir.c_str(), *lists.item_numbers,
                                     *lists.page_names, *lists.direct_texts, items),
              1);
    const auto complete_files = faults::directory_files(out);
    const auto complete_lists = lists.all();
    ASSERT_GT(complete_files.size(), 5u);

    std::optional<message_capture> capture;
    const request_names failed = sweep(
        GetParam(),
        [&] {
            // A page left from an earlier run would hide that this run did not write it, and old
            // list entries would spoil the comparison, so both start empty.
            faults::empty_directory(out);
            lists.renew();
            capture.reset(), capture.emplace();
        },
        [&] {
            return RUX_Create_indiv_files(report.c_str(), page_template.c_str(), out_dir.c_str(), *lists.item_numbers,
                                          *lists.page_names, *lists.direct_texts, items);
        },
        [&](int result, const fault_run &run) {
            // Nothing but pages: the call's own files are gone, unless the system refused a removal.
            const std::string refused = faults::removal_refused(run.failed, run.path);
            EXPECT_EQ(faults::stray_files(out, [&](const std::string &name) { return is_page(name) || name == refused; }),
                      std::vector<std::string>{});
            if (memory()) {
                EXPECT_TRUE(only_messages(*capture, {out_of_memory_text, out_of_memory_line}));
            } else {
                EXPECT_TRUE(only_messages(*capture, {cannot_open(report), cannot_seek_position, cannot_seek_location}));
            }
            // Pages and list entries of a failed split are not compared. What it must not leave
            // behind, files other than pages, was checked above.
            if (result == 0) {
                EXPECT_TRUE(run.injected) << "the split failed without a failure";
                return;
            }
            ASSERT_EQ(result, 1);
            // Stands before the exception for part files: a page may lack a piece then, but the
            // lists have to be complete all the same.
            EXPECT_EQ(lists.all(), complete_lists);
            // A part file that does not open when its page is written counts as absent: the page
            // goes without that piece.
            if (run.failed == "open" && std::regex_match(std::filesystem::path(run.path).filename().string(),
                                                         std::regex("[PMB][0-9]{6}\\..*\\.tmp")))
                return;
            auto files = faults::directory_files(out);
            // The file that could not be removed is not among those of the complete split, so it
            // is taken out before the two are compared.
            files.erase(refused);
            EXPECT_EQ(files, complete_files);
            EXPECT_FALSE(run.injected && memory()) << "memory ran out, and the split went on as if not";
        });
    EXPECT_EQ(failed, (memory() ? request_names{"new"} : request_names{"close", "open", "remove", "rename", "seek", "write"}))
        << "the kinds of request that failed over the sweep";
}

}  // namespace
}  // namespace rptlink::testing
