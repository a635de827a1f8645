// Work shared out over threads, for the command line's passes over large files: the parts of a
// file are read side by side and joined before anything that follows.
#ifndef RPTLINK_CLI_PARALLEL_H
#define RPTLINK_CLI_PARALLEL_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <thread>
#include <vector>

namespace rptlink::cli {

// The threads that a pass over a file takes at most: four, fewer on fewer cores.
inline std::size_t most_threads()
{
    return std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), 4);
}

// The parts a pass over a file of size bytes is shared out into, one thread each: one for a
// small file (a thread would cost more than it saves).
constexpr std::uint64_t smallest_part = 8u << 20;

inline std::size_t parts_for(std::uint64_t size)
{
    return static_cast<std::size_t>(std::clamp<std::uint64_t>(size / smallest_part, 1, most_threads()));
}

// Whether a pass over a file of size bytes is worth a thread beside other work.
inline bool worth_a_thread(std::uint64_t size) { return size >= smallest_part; }

// The start of part i of count over size bytes (part count is the end).
inline std::uint64_t part_start(std::uint64_t size, std::size_t i, std::size_t count)
{
    return size / count * i + std::min<std::uint64_t>(i, size % count);
}

// Runs work(0) ... work(count - 1): the first in the calling thread, each other in a thread of
// its own (or in the calling thread, after the first, when no thread can be started). Returns
// when every one has ended, all threads joined; the first exception any threw is thrown again.
template <typename Work>
void run_in_parallel(std::size_t count, const Work &work)
{
    std::vector<std::exception_ptr> errors(count);
    const auto guarded = [&](std::size_t i) {
        try {
            work(i);
        } catch (...) {
            errors[i] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    std::size_t started = 1;
    try {
        threads.reserve(count > 0 ? count - 1 : 0);
        for (; started < count; ++started)
            threads.emplace_back(guarded, started);
    } catch (...) {
        // the works not started run below
    }
    if (count > 0)
        guarded(0);
    for (std::size_t i = started; i < count; ++i)
        guarded(i);
    for (std::thread &thread : threads)
        thread.join();
    for (const std::exception_ptr &error : errors)
        if (error)
            std::rethrow_exception(error);
}

}  // namespace rptlink::cli

#endif
