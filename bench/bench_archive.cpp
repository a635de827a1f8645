/*
 * Times `rptlink convert` over a folder tree of generated reports and prints a Markdown table with
 * verdicts. The tree is made once and kept under the data directory, while the converted output
 * goes to the scratch directory and is removed at the end. Each round converts with one job, then
 * with one job per core, then once more over the output just written, so the third time depends on
 * the second run. A child process that fails ends the benchmark with an exception.
 */
#include "bench_archive.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"

namespace rptlink::bench {

namespace {

// Half item reports, half project reports (both layouts), 20 items each, 50 to a folder.
fs::path make_archive(const archive_bench &s)
{
    // The count is part of the name, so runs at different scales keep separate archives.
    const fs::path archive = s.data / ("archive-" + std::to_string(s.reports));
    const fs::path complete = archive / ".complete";
    if (fs::exists(complete))
        return archive;
    // Without the marker the folder may hold part of an interrupted run, so it is made again from
    // nothing.
    remove_path(archive);
    std::fprintf(stderr, "rptlink-bench: making %d reports in %s\n", s.reports, archive.c_str());
    for (int i = 1; i <= s.reports; ++i) {
        // Reports 1 to 50 go to "project 1", and report 51 starts "project 2".
        const fs::path folder = archive / ("project " + std::to_string((i - 1) / 50 + 1));
        fs::create_directories(folder);
        const std::string seed = std::to_string(i);
        std::vector<std::string> arguments{s.generator.string()};
        if (i % 2) {
            arguments.insert(arguments.end(), {"item-report", "--items", "20", "--seed", seed, "-o",
                                               (folder / ("items-" + seed + ".txt")).string()});
        } else {
            // Only even numbers come here: 2 and 6 get the contract layout, 4 and 8 the contents
            // layout.
            arguments.insert(arguments.end(), {"project-report", "--layout", i % 4 ? "contract" : "contents", "--items",
                                               "20", "--groups", "2", "--seed", seed, "-o",
                                               (folder / ("project-" + seed + ".txt")).string()});
        }
        if (run_process(arguments, child_output::discarded).exit_status != 0)
            throw std::runtime_error("the report generator failed for report " + seed);
    }
    // Written last, so a generator failure above leaves no marker.
    std::ofstream(complete) << "made\n";
    return archive;
}

// With fresh false the earlier output stays in place for the conversion to find. Only the child's
// wall time is returned, without the removal and settling before it.
double convert_once(const archive_bench &s, const fs::path &archive, const fs::path &output, int jobs, bool fresh)
{
    if (fresh)
        remove_path(output);
    settle_file_system(s.scratch);
    const process_result run = run_process({s.rptlink.string(), "convert", archive.string(), "-o", output.string(),
                                            "-j", std::to_string(jobs), "-q"},
                                           child_output::discarded);
    if (run.exit_status != 0)
        throw std::runtime_error("rptlink convert of the archive failed");
    return run.wall_seconds;
}

}  // namespace

void run_archive_bench(const archive_bench &s)
{
    const fs::path archive = make_archive(s);
    // hardware_concurrency may return 0 when the count is unknown; that becomes one job.
    const int cores = std::max(1u, std::thread::hardware_concurrency());
    const fs::path one = s.scratch / "archive-j1", all = s.scratch / "archive-jN";
    std::vector<double> serial, parallel, again;
    for (int run = 0; run < s.repeat; ++run) {
        serial.push_back(convert_once(s, archive, one, 1, true));
        parallel.push_back(convert_once(s, archive, all, cores, true));
        // Must follow the parallel run, which has just filled the same output folder.
        again.push_back(convert_once(s, archive, all, cores, false));
    }
    remove_path(one);
    remove_path(all);
    const double a = median(serial), b = median(parallel), c = median(again);
    std::printf("\n| Archive: %d reports of both kinds, 20 items each | jobs | median s | against | target | verdict |\n"
                "|---|---:|---:|---:|---|---|\n",
                s.reports);
    std::printf("| `rptlink convert`, first run | 1 | %.3f |  |  |  |\n", a);
    // With 8 cores the target is 5.6x: 8 s against 1.25 s gives 6.40x, "ok".
    std::printf("| `rptlink convert`, first run | %d | %.3f | %.2fx faster than 1 job | %.1fx (0.7 x cores) | %s |\n",
                cores, b, a / b, 0.7 * cores, a / b >= 0.7 * cores ? "ok" : "below");
    // Measured against the parallel first run, not the serial one: 0.05 s after 2 s is 2.5 %.
    std::printf("| `rptlink convert`, nothing changed | %d | %.4f | %.1f %% of the first run | under 5 %% | %s |\n",
                cores, c, 100 * c / b, c < 0.05 * b ? "ok" : "above");
}

}  // namespace rptlink::bench
