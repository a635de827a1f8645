// What the jobs' two halves share: the common part (jobs.cpp) and the system's way of starting,
// watching and ending children (jobs_posix.cpp, jobs_windows.cpp).
#ifndef RPTLINK_CLI_JOBS_SYSTEM_H
#define RPTLINK_CLI_JOBS_SYSTEM_H

#include <csignal>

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

}  // namespace rptlink::cli

#endif
