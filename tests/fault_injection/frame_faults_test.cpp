// The report kind tests and the plain page with a request failing, one after the other.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "fault_fixtures.h"
#include "rptlink/rptlink.h"
#include "sweep.h"

namespace rptlink::testing {
namespace {

using fault::request_kind;

// The parameter is the kind of request made to fail, so each TEST_P of this suite runs once with
// memory requests failing and once with file operations failing.
class FrameFaults : public ::testing::TestWithParam<request_kind> {};

TEST_P(FrameFaults, KindTestsTellAnUnreadableDocumentOrTheKind)
{
    scratch_directory dir;
    const std::string document = dir.file("document.htm");
    write_file(document, "<html> <! RUV FILE> </html>\n<! RUX FILE>\n");
    struct kinds {
        int kind;
        int project;
    };
    // The kind test makes the first requests of a run, the project document test the rest: a
    // failed request makes its own test's document unreadable and leaves the other's result.
    fault::arm(GetParam(), sweep_limit);
    // A run for counting only: its answer is dropped, and disarm() hands back how many requests
    // this one call made. That count is the boundary by which the sweep below tells the two calls
    // apart.
    get_qor_report_file_type(document.c_str());
    const long kind_test_requests = fault::disarm().requests;
    ASSERT_GT(kind_test_requests, 0);
    // The braces of kinds{...} evaluate from left to right, so the kind test always makes its
    // requests before the project document test. The boundary holds only in that order.
    const request_names failed = sweep(
        GetParam(), [] {},
        [&] { return kinds{get_qor_report_file_type(document.c_str()), is_ruv_file(document.c_str())}; },
        [&](const kinds &result, const fault_run &run) {
            // With a count of 3, for example, fail_at 3 still belongs to the kind test and fail_at
            // 4 to the project document test. Without an injected failure both flags stay false,
            // and both calls must give their full answer.
            const bool kind_test_failed = run.injected && run.fail_at <= kind_test_requests;
            const bool project_test_failed = run.injected && !kind_test_failed;
            EXPECT_EQ(result.kind, kind_test_failed ? RPTLINK_DOCUMENT_UNREADABLE : RPTLINK_DOCUMENT_PROJECT_REPORT);
            EXPECT_EQ(result.project, project_test_failed ? 0 : 1);
        });
    // Comparing the kinds of request that failed keeps the sweep from passing without having
    // reached them.
    EXPECT_EQ(failed, (GetParam() == request_kind::memory ? request_names{"new"} : request_names{"open"}))
        << "the kinds of request that failed over the sweep";
}

TEST_P(FrameFaults, PlainPageIsWrittenWholeOrReportedAsNotWritten)
{
    scratch_directory dir;
    const std::string page = dir.file("a page of the extracted topic.htm");
    const std::string text(3000, 'x');
    // A run without failures supplies the expected text, read back from disk, so the comparison
    // takes in whatever the writer does to the text.
    ASSERT_EQ(ruv_extract_create_htm_file(text.c_str(), page.c_str()), 1);
    const std::string expected = read_file(page);
    // The page is removed before each run, so one written by an earlier run cannot pass for this
    // run's. Removing a page that does not exist is no error.
    const request_names failed = sweep(
        GetParam(), [&] { std::filesystem::remove(page); },
        [&] { return ruv_extract_create_htm_file(text.c_str(), page.c_str()); },
        [&](int result, const fault_run &run) {
            if (result == 1) {
                EXPECT_EQ(read_file(page), expected);
            } else {
                EXPECT_TRUE(run.injected) << "the page was not written without a failure";
            }
            // A failed memory request may still end in 1, as long as the page is whole; a failed
            // file operation must end in 0.
            if (run.injected && GetParam() == request_kind::file_operation) {
                EXPECT_EQ(result, 0) << "a failed open, write or close of the page reported as written";
            }
        });
    EXPECT_EQ(failed, (GetParam() == request_kind::memory
                       ? request_names{"new"} : request_names{"close", "open", "rename", "write"}))
        << "the kinds of request that failed over the sweep";
}

#if defined(_WIN32)
// On Windows a page that a host holds open (sharing its reading and writing, not its deletion)
// cannot be replaced by a move: after the tries of the move the page is copied over in place.
// Every file operation of that way fails in turn.
TEST(FrameFaultsOnWindows, PlainPageHeldOpenIsCopiedOverOrReportedAsNotWritten)
{
    scratch_directory dir;
    const std::string text(3000, 'x');
    const std::string reference = dir.file("reference.htm");
    ASSERT_EQ(ruv_extract_create_htm_file(text.c_str(), reference.c_str()), 1);
    const std::string expected = read_file(reference);
    const std::string page = dir.file("page.htm");
    write_file(page, "an earlier page\n");
    // Widens char by char, which relies on the path being plain ASCII.
    const std::wstring wide(page.begin(), page.end());
    const HANDLE held = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not with null.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const request_names failed = sweep(
        request_kind::file_operation,
        [&] {
            for (const std::string &left : own_files_in(dir.path()))  // by a refused removal
                std::filesystem::remove(dir.file(left));
        },
        [&] { return ruv_extract_create_htm_file(text.c_str(), page.c_str()); },
        [&](int result, const fault_run &run) {
            // When the removal itself was made to fail, its file is still in the directory, so
            // that name is let through the check for stray files.
            const std::string refused = faults::removal_refused(run.failed, run.path);
            EXPECT_EQ(faults::stray_files(dir.path(), [&](const std::string &file) {
                          return file == "page.htm" || file == "reference.htm" || file == refused;
                      }),
                      std::vector<std::string>{});
            if (result == 1) {
                EXPECT_EQ(read_file(page), expected);
            } else {
                EXPECT_TRUE(run.injected) << "the page was not written without a failure";
            }
            // A failed removal may still return 1, because the page has already been copied by
            // then. An injected rename failure must give 0, although the refusal caused by the
            // held page leads on to the copy.
            if (run.injected && run.failed != "remove") {
                EXPECT_EQ(result, 0) << "a failed " << run.failed << " reported as written";
            }
        });
    // The handle stays open through the whole sweep, since the copy in place is reached only while
    // the page is held.
    CloseHandle(held);
    // The removal of the page's own file after the copy, too.
    EXPECT_EQ(failed, (request_names{"close", "open", "remove", "rename", "write"}))
        << "the kinds of request that failed";
}
#endif

TEST_P(FrameFaults, ItemNamesAndCodesGiveTheirTextOrNothing)
{
    host_list items;
    // 605 characters in all; the checks expect the name cut to RPTLINK_NAME_SIZE - 1, which leaves
    // room for the terminating null.
    const std::string long_name = "EPMP " + std::string(600, 'N');
    list2_append(items, "EPMP PUMP #1 A WITH A NAME LONGER THAN A SHORT STRING", 1);
    list2_append(items, long_name.c_str(), 2);
    struct texts {
        char first[RPTLINK_NAME_SIZE];
        char second[RPTLINK_NAME_SIZE];
        char code[RPTLINK_CODE_SIZE];
        int valid;
        char anchor[16];
        unsigned anchor_length;
    };
    auto call = [&] {
        // Zeroed on every run, so a buffer that a failed call leaves untouched reads as an empty
        // string.
        texts result{};
        get_item_name(items, 1, result.first);
        get_item_name(items, 2, result.second);
        get_ruv_code("BPT PAINT", result.code);
        result.valid = is_valid_item_bulk("EPMP PUMP #1 A", "PMP0001");
        result.anchor_length = change_space_to_uscore("PUMP #2 A", result.anchor);
        return result;
    };
    auto check = [&](const texts &result, const fault_run &run) {
        const std::string first(result.first), second(result.second), code(result.code);
        if (!run.injected) {
            EXPECT_EQ(first, "EPMP PUMP #1 A WITH A NAME LONGER THAN A SHORT STRING");
            EXPECT_EQ(second, long_name.substr(0, RPTLINK_NAME_SIZE - 1));
            EXPECT_EQ(code, "PNT");
            EXPECT_EQ(result.valid, 1);
            // Spaces become underscores and # becomes $, one character for one, so the length
            // stays 9.
            EXPECT_STREQ(result.anchor, "PUMP_$2_A");
            EXPECT_EQ(result.anchor_length, 9u);
            return;
        }
        // A failure in one call may leave the other name complete, so each is checked by itself:
        // empty or the full expected text, never a part of it.
        EXPECT_TRUE(first.empty() || first == "EPMP PUMP #1 A WITH A NAME LONGER THAN A SHORT STRING");
        EXPECT_TRUE(second.empty() || second == long_name.substr(0, RPTLINK_NAME_SIZE - 1));
    };
    // The names and codes come from the host's list and the texts given: no file is touched.
    if (GetParam() == request_kind::file_operation) {
        // The default fault_run stands for a run without an injected failure, so the complete
        // results are required here.
        check(run_without_requests(GetParam(), call), fault_run{});
        return;
    }
    const request_names failed = sweep(GetParam(), [] {}, call, check);
    EXPECT_EQ(failed, request_names{"new"}) << "the kinds of request that failed over the sweep";
}

// The lambda supplies the last part of the test name, as in
// Requests/FrameFaults.PlainPageIsWrittenWholeOrReportedAsNotWritten/Memory.
INSTANTIATE_TEST_SUITE_P(Requests, FrameFaults, ::testing::Values(request_kind::memory, request_kind::file_operation),
                         [](const auto &info) { return info.param == request_kind::memory ? "Memory" : "Files"; });

}  // namespace
}  // namespace rptlink::testing
