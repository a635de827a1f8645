// Library calls run as jobs. The library keeps its state per process, holds its files open while
// a call runs and cannot be stopped halfway, so every job runs in a child process of its own
// (several at once for -j) while this process waits, shows progress and answers interrupts
// (SIGINT and SIGTERM; on Windows Ctrl-C, Ctrl-Break and a closed console): it ends the children,
// removes what they and it left (staging folders, files named after a child's process id) and
// exits 130 or 143. On POSIX systems a child is a fork of this process; on Windows it is this
// program started again, in a job object that ends it with its parent, its job on its command
// line ("rptlink --run-job ..."), its record on its standard output.
#ifndef RPTLINK_CLI_JOBS_H
#define RPTLINK_CLI_JOBS_H

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rptlink::cli {

// A kind of work that jobs do, under a name: defined at namespace scope, so that it is known
// before main runs, in the parent and in a child alike. The function runs in the child with the
// job's arguments and returns what the child hands back; a failure thrown becomes the outcome's
// code and message.
using job_function = std::string (*)(const std::vector<std::string> &arguments);
struct job_work {
    job_work(const char *name, job_function function);
    const char *name;
    job_function function;
};

struct job {
    const job_work *work = nullptr;
    // Strings only: a child on Windows takes them from its command line.
    std::vector<std::string> arguments;
    // The folders it writes to, cleared of its leftovers when it dies.
    std::vector<std::string> folders;
};

// A value of a job's work that the job's process holds to its end, made from the arguments: the
// process ends once the job's record is sent, and ending frees it at once where freeing it piece
// by piece takes a while (an item list of 50,000 names, a tree of 37,000 topics). Only in the
// work of a job, never in the process that runs the command.
template <class T, class... Arguments> const T &held_to_the_end(Arguments &&...arguments)
{
    return *new T(std::forward<Arguments>(arguments)...);
}

// An optional value as a job's argument and back ("" for none).
std::string optional_argument(const std::optional<std::string> &value);
std::optional<std::string> optional_of(const std::string &argument);
// A flag as a job's argument and back.
inline std::string flag_argument(bool value) { return value ? "1" : ""; }
inline bool flag_of(const std::string &argument) { return !argument.empty(); }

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

// The hidden subcommand of a child started as a new program: "--run-job VERBOSITY PIPE WORK
// STANDARD-INPUT ARG..." (STANDARD-INPUT: the parent's copy of it, which messages show as '-').
// When arguments (without the program's name) are such a line, runs that one job here, writes
// its record on standard output and returns its exit code.
std::optional<int> run_as_child(const std::vector<std::string> &arguments);

// Interrupts end the run cleanly. A signal that was ignored when the program started stays
// ignored.
void answer_interrupts();
// Checked between steps of this process's own work: exits 130 or 143 after removing the run's
// files when an interrupt came.
void stop_if_interrupted();

// The number of jobs -j runs at once by default: the processor's cores.
int default_parallel_jobs();

}  // namespace rptlink::cli

#endif
