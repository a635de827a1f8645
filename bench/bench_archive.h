// The archive row of the benchmark: a thousand small generated reports of both kinds in
// folders, converted by `rptlink convert` with one job and with one job per core, and converted
// again with nothing changed.
#ifndef RPTLINK_BENCH_ARCHIVE_H
#define RPTLINK_BENCH_ARCHIVE_H

#include <filesystem>

namespace rptlink::bench {

struct archive_bench {
    std::filesystem::path generator, rptlink, data, scratch;
    int repeat = 3;
    int reports = 1000;
};

// Makes the archive in data/archive (once), runs the conversions repeat times each and prints
// their table.
void run_archive_bench(const archive_bench &settings);

}  // namespace rptlink::bench

#endif
