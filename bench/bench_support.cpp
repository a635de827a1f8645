/*
 * Starts child programs and measures their wall time and peak memory, reads the process's own
 * resident set, and turns result rows into a printed table with verdicts. A measurement goes from
 * spawn, through draining the captured output, to reaping the child and then whatever it left
 * behind. The table asks the target check for the misses of large, judged rows and prints a dash
 * as verdict for the rest. Rows must arrive complete, since growth, floor times and targets are
 * read here and not computed.
 */
#include "bench_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "item_list_csv.h"

extern char **environ;

namespace rptlink::bench {

// The argument list must not be empty: its first entry names the program. A program that cannot be
// started throws, while one that starts and fails is reported through exit_status.
process_result run_process(const std::vector<std::string> &arguments, child_output output)
{
    const bool capture_output = output == child_output::captured;
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    // posix_spawnp finds the end of the arguments by this null pointer. The other entries borrow
    // the strings' own storage, so the arguments must outlive the spawn.
    argv.push_back(nullptr);

    int pipe_ends[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (capture_output) {
        if (pipe(pipe_ends) != 0)
            throw std::system_error(errno, std::generic_category(), "pipe");
        posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
        posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
    } else if (output == child_output::discarded) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    // A process that the child leaves behind still ending (rptlink's jobs tell their end before
    // their memory is handed back) comes to this process, so that its peak is counted too.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    process_result result;
    pid_t child = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go before reading, or the read loop would never
    // see end of file.
    if (capture_output)
        close(pipe_ends[1]);
    if (spawned != 0) {
        if (capture_output)
            close(pipe_ends[0]);
        // posix_spawnp returns its error number instead of setting errno, so the message is built
        // from that value.
        throw std::runtime_error("cannot run " + arguments.front() + ": " + std::strerror(spawned));
    }
    // The pipe is drained before the wait: a child that fills the pipe blocks until someone reads,
    // and waiting first would then never end.
    if (capture_output) {
        char buffer[4096];
        for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) != 0;) {
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                break;
            result.output.append(buffer, static_cast<std::size_t>(got));
        }
        close(pipe_ends[0]);
    }
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    // The time is taken before the leftover processes are reaped, so their ending adds to the peak
    // but not to the seconds.
    result.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    long peak_kilobytes = usage.ru_maxrss;  // kilobytes on Linux
    // Waits for any child until none is left, when wait4 fails with ECHILD. The caller must
    // therefore have no other child of its own running: it would be waited for and counted here.
    // The peak is the largest single value, not a sum.
    for (rusage left{}; wait4(-1, nullptr, 0, &left) > 0 || errno == EINTR; left = rusage{})
        peak_kilobytes = std::max(peak_kilobytes, left.ru_maxrss);
    result.peak_megabytes = static_cast<double>(peak_kilobytes) / 1024.0;
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string own_path() { return fs::read_symlink("/proc/self/exe").string(); }

void settle_file_system(const fs::path &on)
{
    // The descriptor serves to name the file system to syncfs, which flushes all of it and not
    // just this directory. A path that is no directory or does not open skips the flush silently.
    const int directory = open(on.c_str(), O_RDONLY | O_DIRECTORY);
    if (directory < 0)
        return;
    syncfs(directory);
    close(directory);
}

void remove_path(const fs::path &path)
{
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

long resident_kilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The line reads like "VmRSS:   5120 kB"; atol skips the blanks after the six-character label
    // and stops at the unit.
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // An even count averages the two middle values: 4, 1, 3, 2 sorts to 1, 2, 3, 4 and gives 2.5.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void host_list::fill_from(const std::string &item_list_csv)
{
    for (const auto &[number, name] : rptlink::cli::read_item_list_csv(item_list_csv))
        list2_append(handle_, name.c_str(), number);
}

namespace {

std::string with_thousands(double value)
{
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.0f", value);
    std::string plain(digits), grouped;
    const std::size_t first = plain.front() == '-' ? 1 : 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // A comma goes in where a multiple of three digits remains: 1234567 gets one before 2 and
        // before 5. Starting after the sign keeps -123456 from becoming -,123,456.
        if (i > first && (plain.size() - i) % 3 == 0)
            grouped.push_back(',');
        grouped.push_back(plain[i]);
    }
    return grouped;
}

std::string fixed(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Seconds with three significant places at least: 0.0123, 0.123, 12.3.
std::string seconds_text(double seconds) { return fixed(seconds, seconds < 0.1 ? 4 : 3); }

}  // namespace

std::vector<std::string> missed_targets(const row &r)
{
    std::vector<std::string> missed;
    if (!r.large || !r.judged)
        return missed;
    // Without a floor time the ratio is 0, which exceeds no goal.
    const double ratio = r.floor_seconds > 0 ? r.median_seconds / r.floor_seconds : 0;
    if (r.held_to.ratio_goal > 0 && ratio > r.held_to.ratio_goal) {
        // With a goal of 1.5 and a most of 3, a ratio of 2 is reported as accepted up to 3, yet
        // still counts as a miss; 3.5 is reported as ratio>3.0.
        if (r.held_to.ratio_most > r.held_to.ratio_goal && ratio <= r.held_to.ratio_most)
            missed.push_back("ratio>" + fixed(r.held_to.ratio_goal, 1) + " (accepted up to " +
                             fixed(r.held_to.ratio_most, 0) + ")");
        else
            missed.push_back("ratio>" + fixed(std::max(r.held_to.ratio_goal, r.held_to.ratio_most), 1));
    }
    // Work grown 10 times allows the time to grow 11 times.
    if (r.work_growth > 0 && r.growth > growth_allowance * r.work_growth)
        missed.push_back("growth");
    if (r.peak_megabytes >= memory_limit_megabytes)
        missed.push_back("memory");
    return missed;
}

void print_table(const std::vector<row> &rows)
{
    std::printf("%-24s %-28s %6s %7s %9s %7s %8s %7s %7s %-10s %8s %6s %7s %6s  %s\n", "operation", "input", "MB",
                "items", "median s", "MB/s", "items/s", "peak MB", "call MB", "floor", "floor s", "ratio", "growth",
                "work", "verdict");
    for (const row &r : rows) {
        const double per_second = r.median_seconds > 0 ? 1 / r.median_seconds : 0;
        const std::string items = r.items > 0 ? with_thousands(static_cast<double>(r.items)) : "-";
        const std::string items_per_second = r.items > 0 ? with_thousands(static_cast<double>(r.items) * per_second) : "-";
        const std::string call = r.call_megabytes >= 0 ? fixed(r.call_megabytes, 1) : "-";
        const std::string peak = r.peak_megabytes > 0 ? fixed(r.peak_megabytes, 1) : "-";
        const bool floored = !r.floor.empty() && r.floor_seconds > 0;
        const std::string floor_seconds = floored ? seconds_text(r.floor_seconds) : "-";
        const std::string ratio = floored ? fixed(r.median_seconds / r.floor_seconds, 2) : "-";
        const std::string growth = r.work_growth > 0 ? fixed(r.growth, 2) + "x" : "-";
        const std::string work = r.work_growth > 0 ? fixed(r.work_growth, 2) + "x" : "-";
        std::string verdict = "-";
        if (r.large && r.judged) {
            const std::vector<std::string> missed = missed_targets(r);
            verdict = missed.empty() ? "ok" : "";
            for (const std::string &m : missed)
                verdict += (verdict.empty() ? "" : ", ") + m;
        }
        // The widths here mirror those of the heading, so a column changes in both.
        std::printf("%-24s %-28s %6.1f %7s %9s %7.0f %8s %7s %7s %-10s %8s %6s %7s %6s  %s\n", r.operation.c_str(),
                    r.input.c_str(), r.megabytes, items.c_str(), seconds_text(r.median_seconds).c_str(),
                    r.megabytes * per_second, items_per_second.c_str(), peak.c_str(), call.c_str(),
                    r.floor.empty() ? "-" : r.floor.c_str(), floor_seconds.c_str(), ratio.c_str(), growth.c_str(),
                    work.c_str(), verdict.c_str());
    }
    std::fflush(stdout);
}

}  // namespace rptlink::bench
