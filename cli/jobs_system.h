// What the jobs' two halves share: the common part (jobs.cpp) and the system's way of starting,
// watching and ending children (jobs_posix.cpp, jobs_windows.cpp).
#ifndef RPTLINK_CLI_JOBS_SYSTEM_H
#define RPTLINK_CLI_JOBS_SYSTEM_H

#include <csignal>
#include <cstddef>
#include <utility>
#include <vector>

#include "jobs.h"

namespace rptlink::cli {

// SIGINT or SIGTERM once an interrupt came (Ctrl-C, or Ctrl-Break and a closed console on
// Windows), else 0.
extern volatile std::sig_atomic_t interrupt_received;

// Runs a job's work in this process.
job_outcome run_here(const job &one);

// Removes the run's files, says why the run ends and exits 130 or 143.
[[noreturn]] void leave_after_interrupt();

// The registered work of a name, or null.
const job_work *work_named(const std::string &name);

// The children of a run_jobs call, each running one job, as the system starts and watches them.
class running_children {
public:
    running_children();
    ~running_children();
    running_children(const running_children &) = delete;
    running_children &operator=(const running_children &) = delete;
    // At most this many run at once.
    static std::size_t most_at_once();
    void start(const job &one, std::size_t index);
    std::size_t count() const;
    // Waits a fifth of a second at most; returns the index and outcome of each child that ended.
    std::vector<std::pair<std::size_t, job_outcome>> wait_a_moment(const std::vector<job> &jobs);
    // Ends every child and removes what it left in its job's folders.
    void end_all(const std::vector<job> &jobs);

private:
    struct child;
    std::vector<child> children_;
};

}  // namespace rptlink::cli

#endif
