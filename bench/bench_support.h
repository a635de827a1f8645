// What the benchmark's programs share: child processes with their time and peak memory, the
// host lists read from an item list file, medians, and the one table of results with its
// verdicts against the targets.
#ifndef RPTLINK_BENCH_SUPPORT_H
#define RPTLINK_BENCH_SUPPORT_H

#include <filesystem>
#include <string>
#include <vector>

#include "vrlista.h"

namespace rptlink::bench {

namespace fs = std::filesystem;

// ---- processes ----------------------------------------------------------------------------

struct process_result {
    int exit_status = -1;      // -1 when it did not exit normally
    double wall_seconds = 0;   // from the spawn to the end of the wait, as the parent saw it
    double peak_megabytes = 0; // the child's largest resident set (getrusage of the child)
    std::string output;        // its standard output, when captured
};

// What becomes of a child's standard output.
enum class child_output { shown, captured, discarded };

// Runs a program (found on the PATH when the name has no "/") and waits for it; its standard
// error goes where ours goes.
process_result run_process(const std::vector<std::string> &arguments, child_output output);

// The path of the running program.
std::string own_path();

// Writes the file system's dirty pages out, so that one run's writing back does not fall into
// the next run's time.
void settle_file_system(const fs::path &on);

// Removes a file or a directory tree; nothing when it is not there.
void remove_path(const fs::path &path);

// The resident set of this process now, in kilobytes (0 when it cannot be told).
long resident_kilobytes();

double median(std::vector<double> values);

// ---- host lists ---------------------------------------------------------------------------

// A list of the list library, deleted with its scope.
class host_list {
public:
    host_list() : handle_(list2_create()) {}
    ~host_list() { list2_delete(handle_); }
    host_list(const host_list &) = delete;
    host_list &operator=(const host_list &) = delete;
    rl_list get() const { return handle_; }

    // The items of an item list file: text = name, data word = number.
    void fill_from(const std::string &item_list_csv);

private:
    rl_list handle_;
};

// ---- the table ----------------------------------------------------------------------------

// What a row is held to, and how its growth is judged.
struct targets {
    double ratio_goal = 0;  // at most this many times its floor (0: no floor target)
    double ratio_most = 0;  // and never more than this
    bool items_are_the_unit = false;  // items per second are shown
};

// Ten times the work may take at most about eleven times the time.
inline constexpr double growth_allowance = 1.1;
// The largest input's peak memory must stay below this.
inline constexpr double memory_limit_megabytes = 64;

struct row {
    std::string operation;
    std::string input;
    double megabytes = 0;  // of the report
    long items = 0;        // 0 when items are not the unit
    double median_seconds = 0;
    double peak_megabytes = 0;
    double call_megabytes = -1;  // what the call added to the host's process; -1 not known
    std::string floor;           // the name of its floor, empty for a floor's own row
    double floor_seconds = 0;
    // Filled for the larger input of a pair: how the time grew, and how the work grew.
    double growth = 0;
    double work_growth = 0;
    bool large = false;
    bool judged = true;  // false for a floor's or the peer's own row
    targets held_to;
};

// The verdict of a row: the targets it misses, empty when it meets them all.
std::vector<std::string> missed_targets(const row &r);

void print_table(const std::vector<row> &rows);

}  // namespace rptlink::bench

#endif
