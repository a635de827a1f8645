// Jobs on POSIX systems: each in a fork of this process, its record back through a pipe.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "files.h"
#include "jobs_system.h"
#include "voice.h"

namespace rptlink::cli {

namespace {

void on_signal(int signal_number) { interrupt_received = signal_number; }

// The last bytes a child sends once its work is done and its messages are out: its exit code
// after a mark that no record holds. The parent takes the job as ended there, without waiting
// while the child's memory is handed back to the system.
constexpr std::string_view end_mark{"\0rptlink job ended\0", 20};

// Writes all the bytes, false when the pipe takes them no longer.
bool write_all(int pipe_end, const char *data, std::size_t left)
{
    while (left > 0) {
        const ssize_t written = write(pipe_end, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// The exit code a child told at the end of its record, taken off the record; nullopt when it
// ended before telling it.
std::optional<int> told_exit_code(std::string &payload)
{
    if (payload.size() < end_mark.size() + 1 ||
        std::string_view(payload).substr(payload.size() - 1 - end_mark.size(), end_mark.size()) != end_mark)
        return std::nullopt;
    const int code = static_cast<unsigned char>(payload.back());
    payload.resize(payload.size() - 1 - end_mark.size());
    return code;
}

// A child's status once it has ended.
int exit_status_of(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// Children that told their end and are still leaving: reaped when they have left.
std::vector<pid_t> &leaving_children()
{
    static std::vector<pid_t> leaving;
    return leaving;
}

void reap_children_that_left()
{
    std::vector<pid_t> &leaving = leaving_children();
    std::erase_if(leaving, [](pid_t pid) {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

}  // namespace

struct running_children::child {
    pid_t pid = 0;
    int pipe = -1;
    std::size_t index = 0;
    std::string payload;
};

running_children::running_children() = default;
running_children::~running_children() = default;

std::size_t running_children::count() const { return children_.size(); }

std::size_t running_children::most_at_once() { return static_cast<std::size_t>(-1); }

void running_children::end_all(const std::vector<job> &jobs)
{
    for (const child &each : children_)
        kill(each.pid, SIGKILL);
    for (child &each : children_) {
        exit_status_of(each.pid);
        close(each.pipe);
        remove_leftovers_of(each.pid, jobs[each.index].folders);
    }
    children_.clear();
}

void running_children::start(const job &one, std::size_t index)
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
            if (!write_all(ends[1], outcome.payload.data(), outcome.payload.size()))
                code = exit_code::failed;
        }
        flush_standard_output();
        std::fflush(stderr);
        // Nothing more is said: the standard streams are let go with the end told, so that
        // whoever reads them sees their end as soon as the parent's.
        close(STDOUT_FILENO);
        close(STDERR_FILENO);
        std::string told(end_mark);
        told.push_back(static_cast<char>(code));
        write_all(ends[1], told.data(), told.size());
        close(ends[1]);
        _exit(code);
    }
    close(ends[1]);
    children_.push_back({pid, ends[0], index, {}});
}

std::vector<std::pair<std::size_t, job_outcome>> running_children::wait_a_moment(const std::vector<job> &jobs)
{
    reap_children_that_left();
    std::vector<std::pair<std::size_t, job_outcome>> ended;
    std::vector<pollfd> watched;
    for (const child &each : children_)
        watched.push_back({each.pipe, POLLIN, 0});
    if (poll(watched.data(), watched.size(), 200) <= 0)
        return ended;
    for (std::size_t i = children_.size(); i-- > 0;) {
        if (!(watched[i].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        child &each = children_[i];
        char block[65536];
        const ssize_t got = read(each.pipe, block, sizeof block);
        if (got > 0) {
            each.payload.append(block, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // The pipe is closed: the child has ended, or is leaving after telling its end.
        close(each.pipe);
        job_outcome outcome;
        if (const std::optional<int> told = told_exit_code(each.payload)) {
            outcome = {*told, std::move(each.payload)};
            leaving_children().push_back(each.pid);
        } else if (const int status = exit_status_of(each.pid); WIFEXITED(status)) {
            outcome = {WEXITSTATUS(status), std::move(each.payload)};
        } else {
            remove_leftovers_of(each.pid, jobs[each.index].folders);
            outcome = {exit_code::failed, "the job's process ended by signal " +
                                              std::to_string(WIFSIGNALED(status) ? WTERMSIG(status) : 0)};
        }
        ended.emplace_back(each.index, std::move(outcome));
        children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return ended;
}

std::optional<int> run_as_child(const std::vector<std::string> &) { return std::nullopt; }

void answer_interrupts()
{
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
}

}  // namespace rptlink::cli
