/*
 * Runs jobs through running_children, several at once, and passes each outcome to a callback on
 * the calling thread. Works register themselves by name on construction, and run_here turns a
 * work's result or exception into an outcome. The loop in run_jobs polls interrupt_received, and
 * an interrupt ends the running jobs before the process exits.
 */
#include "jobs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>

#include "files.h"
#include "jobs_system.h"
#include "system.h"
#include "voice.h"

namespace rptlink::cli {

volatile std::sig_atomic_t interrupt_received = 0;

namespace {

std::map<std::string, const job_work *> &registered_work()
{
    // Built on first use, so a job_work constructed during static initialization of another source
    // finds the map ready.
    static std::map<std::string, const job_work *> works;
    return works;
}

}  // namespace

job_work::job_work(const char *name, job_function function) : name(name), function(function)
{
    // emplace keeps the first work of a name; the map holds a bare pointer, so the work must
    // outlive its lookups.
    registered_work().emplace(name, this);
}

const job_work *work_named(const std::string &name)
{
    const auto found = registered_work().find(name);
    return found == registered_work().end() ? nullptr : found->second;
}

// The "+" tells an empty value from an absent one: "a" becomes "+a", an empty string "+", no value
// "".
std::string optional_argument(const std::optional<std::string> &value) { return value ? "+" + *value : ""; }

std::optional<std::string> optional_of(const std::string &argument)
{
    if (argument.empty())
        return std::nullopt;
    return argument.substr(1);
}

[[noreturn]] void leave_after_interrupt()
{
    // std::exit does not unwind the stack, so locals' destructors cannot do this cleanup.
    remove_registered();
    flush_standard_output();
    say_error(interrupt_received == SIGINT ? "interrupted: the run's unfinished files are removed"
                                           : "terminated: the run's unfinished files are removed");
    std::exit(interrupt_received == SIGINT ? exit_code::interrupted : exit_code::terminated);
}

job_outcome run_here(const job &one)
{
    try {
        return {exit_code::done, one.work->function(one.arguments)};
    } catch (const failure &error) {
        return {error.exit_code, error.what()};
    } catch (const std::exception &error) {
        return {exit_code::failed, error.what()};
    }
}

void stop_if_interrupted()
{
    if (interrupt_received)
        leave_after_interrupt();
}

int default_parallel_jobs()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return cores ? static_cast<int>(cores) : 1;
}

void run_jobs(const std::vector<job> &jobs, int parallel,
              const std::function<void(std::size_t, const job_outcome &)> &done, const std::function<void()> &tick)
{
    // Raised to 1 before the cast, since -1 would turn into a huge size_t.
    const std::size_t at_once = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(1, parallel)), 1,
                                                        running_children::most_at_once());
    running_children running;
    std::size_t next = 0;
    try {
        while (next < jobs.size() || running.count() > 0) {
            if (interrupt_received) {
                running.end_all(jobs);
                leave_after_interrupt();
            }
            while (next < jobs.size() && running.count() < at_once) {
                running.start(jobs[next], next);
                ++next;
            }
            const auto ended = running.wait_a_moment(jobs);
            if (tick)
                tick();
            // Outcomes come as jobs end, not in list order; the index names the job.
            for (const auto &[index, outcome] : ended)
                done(index, outcome);
        }
    } catch (...) {
        // An exception from done or tick also lands here.
        running.end_all(jobs);
        throw;
    }
    // Catches an interrupt that came after the loop's last check.
    stop_if_interrupted();
}

std::string run_job(const job &one, const std::function<void()> &tick)
{
    job_outcome result;
    run_jobs({one}, 1, [&](std::size_t, const job_outcome &outcome) { result = outcome; }, tick);
    if (result.exit_code != exit_code::done)
        throw failure(result.exit_code, result.payload);
    return result.payload;
}

}  // namespace rptlink::cli
