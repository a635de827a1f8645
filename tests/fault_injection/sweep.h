// Runs an export again and again with one request failing, the first, then the second, and so
// on, until a run meets no failure: the export then did all its work. Every run starts from the
// same files and an empty library state, and is checked as it ends; the library's blocks must
// all be released after it (the library state is emptied first, since it keeps blocks on
// purpose), and under LeakSanitizer the whole sweep must leave no leak. The first run must meet
// its failure: a sweep whose export reaches no fault point (or whose hook is broken) would pass
// after one run without having tried anything.
#ifndef RPTLINK_TESTS_FAULT_SWEEP_H
#define RPTLINK_TESTS_FAULT_SWEEP_H

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "fault_control.h"
#include "support/library_state.h"

#if defined(__SANITIZE_ADDRESS__)
#define RPTLINK_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RPTLINK_LEAK_CHECKS 1
#endif
#endif
#if defined(RPTLINK_LEAK_CHECKS)
#include <sanitizer/lsan_interface.h>
#endif

namespace rptlink::testing {

// The library's state between calls, emptied and its blocks released.
inline void reset_library_state()
{
    fault::pause quiet;
    reset_every_library_state();
}

// What one run of a sweep was.
struct fault_run {
    long fail_at = 0;      // the request that was to fail
    bool injected = false;  // it came and failed; false for the run that completed
    long requests = 0;
    std::string failed;  // the request that failed ("open", "write", ..., "new")
    std::string path;    // the path of a failed open
};

// More requests than any export of the tests makes on its fixtures.
inline constexpr long sweep_limit = 200000;

// The requests that failed over a sweep: "new", "allocation", "open", "write", "close", "seek",
// "rename", "remove".
using request_names = std::set<std::string>;

// prepare() sets up the files of a run (nothing counted), call() runs the export and gives its
// result, check(result, run) examines it. Returns the requests that failed over the sweep, so
// that a test can tell that every kind of its fault points was met.
template <typename Prepare, typename Call, typename Check>
request_names sweep(fault::request_kind kind, Prepare &&prepare, Call &&call, Check &&check)
{
    request_names failed;
    long fail_at = 1;
    for (; fail_at < sweep_limit; ++fail_at) {
        SCOPED_TRACE("the request that fails is number " + std::to_string(fail_at));
        reset_library_state();
        prepare();
        fault_run run{fail_at, false, 0, {}, {}};
        {
            fault::arm(kind, fail_at);
            auto result = call();
            fault::run_record record = fault::disarm();
            run.injected = record.injected;
            run.requests = record.requests;
            run.failed = std::move(record.failed);
            run.path = std::move(record.path);
            SCOPED_TRACE("the failed request: " + run.failed + " " + run.path);
            if (fail_at == 1) {
                EXPECT_TRUE(run.injected) << "no request failed in the first run: the export met no fault point";
            }
            if (run.injected)
                failed.insert(run.failed);
            check(result, run);
        }
        reset_library_state();
        EXPECT_EQ(fault::live_blocks(), 0) << "blocks the library allocated are still held after the run";
        if (::testing::Test::HasFailure() || !run.injected)
            break;
    }
    EXPECT_LT(fail_at, sweep_limit) << "the export never completed";
    ::testing::Test::RecordProperty("runs", std::to_string(fail_at));
    std::printf("sweep: %ld runs\n", fail_at);
#if defined(RPTLINK_LEAK_CHECKS)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "LeakSanitizer found leaks in this sweep";
#endif
    return failed;
}

// For an export that makes no request of a kind (a look-up in the host's lists opens no file):
// one run with the first request set to fail, which must make none. Gives the run's result.
template <typename Call>
auto run_without_requests(fault::request_kind kind, Call &&call)
{
    reset_library_state();
    fault::arm(kind, 1);
    auto result = call();
    const fault::run_record record = fault::disarm();
    EXPECT_EQ(record.requests, 0) << "the export made a request of this kind after all: sweep it";
    return result;
}

}  // namespace rptlink::testing

#endif
