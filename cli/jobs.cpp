#include "jobs.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "files.h"
#include "voice.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif
#include <cerrno>
#endif

namespace rptlink::cli {

namespace {

volatile std::sig_atomic_t signal_received = 0;

int code_of_signal(int signal_number)
{
    return signal_number == SIGINT ? exit_code::interrupted : exit_code::terminated;
}

[[noreturn]] void leave_after_signal()
{
    remove_registered();
    flush_standard_output();
    say_error(signal_received == SIGINT ? "interrupted: the run's unfinished files are removed"
                                        : "terminated: the run's unfinished files are removed");
    std::exit(code_of_signal(signal_received));
}

job_outcome run_here(const job &one)
{
    try {
        return {exit_code::done, one.work()};
    } catch (const failure &error) {
        return {error.exit_code, error.what()};
    } catch (const std::exception &error) {
        return {exit_code::failed, error.what()};
    }
}

#if defined(_WIN32)

BOOL WINAPI on_console_event(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
        return FALSE;
    // The main thread may be inside a library call: what it has open stays until the process
    // ends, everything else of the run goes now.
    remove_registered();
    ExitProcess(event == CTRL_C_EVENT ? exit_code::interrupted : exit_code::terminated);
}

#else

void on_signal(int signal_number) { signal_received = signal_number; }

struct running_child {
    pid_t pid = 0;
    int pipe = -1;
    std::size_t index = 0;
    std::string payload;
};

void end_children(std::vector<running_child> &running, const std::vector<job> &jobs)
{
    for (const running_child &child : running)
        kill(child.pid, SIGKILL);
    for (running_child &child : running) {
        int status = 0;
        while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
        }
        close(child.pipe);
        remove_leftovers_of(child.pid, jobs[child.index].folders);
    }
    running.clear();
}

running_child start_child(const job &one, std::size_t index)
{
    int ends[2];
    if (pipe(ends) != 0)
        throw failure(exit_code::failed, "cannot start a job: " + system_reason(errno));
    flush_standard_output();
    std::fflush(stderr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        throw failure(exit_code::failed, "cannot start a job: " + system_reason(errno));
    if (pid == 0) {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
#if defined(__linux__)
        // A run killed outright (SIGKILL) takes its conversions with it, instead of leaving them
        // to write on for nobody; what they leave, a later run removes.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(exit_code::terminated);
#else
        (void)parent;
#endif
        close(ends[0]);
        int code = exit_code::done;
        {
            job_outcome outcome = run_here(one);
            code = outcome.exit_code;
            const char *data = outcome.payload.data();
            std::size_t left = outcome.payload.size();
            while (left > 0) {
                const ssize_t written = write(ends[1], data, left);
                if (written < 0 && errno == EINTR)
                    continue;
                if (written <= 0) {
                    code = exit_code::failed;
                    break;
                }
                data += written;
                left -= static_cast<std::size_t>(written);
            }
        }
        flush_standard_output();
        std::fflush(stderr);
        _exit(code);
    }
    close(ends[1]);
    return {pid, ends[0], index, {}};
}

#endif

}  // namespace

void answer_interrupts()
{
#if defined(_WIN32)
    SetConsoleCtrlHandler(on_console_event, TRUE);
#else
    for (int signal_number : {SIGINT, SIGTERM}) {
        struct sigaction earlier {};
        sigaction(signal_number, nullptr, &earlier);
        if (earlier.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = on_signal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no restart: a wait returns at once
        sigaction(signal_number, &action, nullptr);
    }
#endif
}

void stop_if_interrupted()
{
    if (signal_received)
        leave_after_signal();
}

int default_parallel_jobs()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return cores ? static_cast<int>(cores) : 1;
}

void run_jobs(const std::vector<job> &jobs, int parallel,
              const std::function<void(std::size_t, const job_outcome &)> &done, const std::function<void()> &tick)
{
#if defined(_WIN32)
    (void)parallel;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (tick)
            tick();
        done(i, run_here(jobs[i]));
    }
#else
    std::vector<running_child> running;
    std::size_t next = 0;
    try {
        while (next < jobs.size() || !running.empty()) {
            if (signal_received) {
                end_children(running, jobs);
                leave_after_signal();
            }
            while (next < jobs.size() && static_cast<int>(running.size()) < std::max(1, parallel)) {
                running.push_back(start_child(jobs[next], next));
                ++next;
            }
            std::vector<pollfd> watched;
            for (const running_child &child : running)
                watched.push_back({child.pipe, POLLIN, 0});
            const int ready = poll(watched.data(), watched.size(), 200);
            if (tick)
                tick();
            if (ready <= 0)
                continue;
            for (std::size_t i = running.size(); i-- > 0;) {
                if (!(watched[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                running_child &child = running[i];
                char block[65536];
                const ssize_t got = read(child.pipe, block, sizeof block);
                if (got > 0) {
                    child.payload.append(block, static_cast<std::size_t>(got));
                    continue;
                }
                if (got < 0 && errno == EINTR)
                    continue;
                // The pipe is closed: the child has ended.
                int status = 0;
                while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
                }
                close(child.pipe);
                job_outcome outcome;
                if (WIFEXITED(status)) {
                    outcome = {WEXITSTATUS(status), std::move(child.payload)};
                } else {
                    remove_leftovers_of(child.pid, jobs[child.index].folders);
                    outcome = {exit_code::failed, "the job's process ended by signal " +
                                                      std::to_string(WIFSIGNALED(status) ? WTERMSIG(status) : 0)};
                }
                const std::size_t index = child.index;
                running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
                done(index, outcome);
            }
        }
    } catch (...) {
        end_children(running, jobs);
        throw;
    }
#endif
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
