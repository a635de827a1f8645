// The verdict a benchmark ends with: whether its work grew linearly with its input, told by
// the time per unit (item, megabyte) of the largest input over that of the smallest.
#ifndef RPTLINK_BENCH_LINEARITY_H
#define RPTLINK_BENCH_LINEARITY_H

#include <cstdio>
#include <string>

namespace rptlink::bench {

// Above this the work is not linear; measurements on one machine vary by some tens of percent.
inline constexpr double linearity_limit = 1.5;

struct sized_time {
    double seconds;
    double size;        // in units
    std::string shown;  // the size as the line shows it ("50000 items", "102 MB")
};

// Prints "time per <unit> at <large> is <ratio> times that at <small>: linear" (or "NOT
// linear") and tells whether the ratio stays within the limit.
inline bool report_linearity(const char *unit, const sized_time &small, const sized_time &large)
{
    const double ratio = (large.seconds / large.size) / (small.seconds / small.size);
    const bool linear = ratio <= linearity_limit;
    std::printf("time per %s at %s is %.2f times that at %s: %s\n", unit, large.shown.c_str(), ratio,
                small.shown.c_str(), linear ? "linear" : "NOT linear");
    return linear;
}

}  // namespace rptlink::bench

#endif
