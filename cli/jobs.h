// Library calls run as jobs. The library keeps its state per process and a call cannot be
// stopped halfway, so on POSIX systems every job runs in a child process of its own (several at
// once for -j) while this process waits, shows progress and answers SIGINT and SIGTERM: it ends
// the children, removes what they and it left (staging folders, files named after a child's
// process id) and exits 130 or 143. On Windows the jobs run one after the other in this process
// (a console control handler removes the run's staging folders on Ctrl-C or Ctrl-Break): a child
// there would have to be started as a new program with its job on its command line, which the
// one-call-at-a-time library does not need for correct output.
#ifndef RPTLINK_CLI_JOBS_H
#define RPTLINK_CLI_JOBS_H

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace rptlink::cli {

struct job {
    // Runs in the child: returns what it hands back; a failure thrown becomes the outcome's code
    // and message.
    std::function<std::string()> work;
    // The folders it writes to, cleared of its leftovers when it dies.
    std::vector<std::string> folders;
};

struct job_outcome {
    int exit_code = 0;      // 0, or the failure's code
    std::string payload;    // what the work returned, or the failure's message
};

// Runs the jobs, at most `parallel` at once; done(i, outcome) is called in this process as job i
// ends, and tick() about five times a second while any runs (for progress).
void run_jobs(const std::vector<job> &jobs, int parallel,
              const std::function<void(std::size_t, const job_outcome &)> &done,
              const std::function<void()> &tick = {});

// One job, waited for; its failure is thrown again here.
std::string run_job(const job &one, const std::function<void()> &tick = {});

// SIGINT and SIGTERM (Ctrl-C, Ctrl-Break) end the run cleanly. A signal that was ignored when
// the program started stays ignored.
void answer_interrupts();
// Checked between steps of this process's own work: exits 130 or 143 after removing the run's
// files when a signal came.
void stop_if_interrupted();

// The number of jobs -j runs at once by default: the processor's cores.
int default_parallel_jobs();

}  // namespace rptlink::cli

#endif
