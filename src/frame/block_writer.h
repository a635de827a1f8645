// A thread of a file's own that writes the file's full blocks while the caller fills the next:
// two blocks, the one being written and the one being filled, change hands at each block's end.
// The thread only writes (and makes room on disk ahead of its writes): it asks no fault point
// and allocates nothing; the caller asks them for each block as it hands it over.
#ifndef RPTLINK_FRAME_BLOCK_WRITER_H
#define RPTLINK_FRAME_BLOCK_WRITER_H

#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

namespace rptlink {

class block_writer {
public:
    // Starts a thread writing into file (which stays the caller's), with a block of `capacity`
    // bytes to hand back; null, with nothing started, when there is no room or no thread.
    static std::unique_ptr<block_writer> start(std::FILE *file, std::size_t capacity) noexcept;

    // Waits for the block in hand to be written, then ends the thread and joins it.
    ~block_writer();
    block_writer(const block_writer &) = delete;
    block_writer &operator=(const block_writer &) = delete;

    // Hands the first `size` bytes of a full block over, to be written after the blocks before
    // it, and gives back in its place a block of the same capacity to fill: the one handed over
    // before, once it is written.
    void hand_over(std::unique_ptr<char[]> &block, std::size_t size);

    struct outcome {
        bool written = true;  // every write of the blocks handed over went through
        bool plain = true;    // no block held a carriage return or a NUL byte
    };
    // Waits until every block handed over is written; what they came to, since the start.
    outcome settle();

private:
    block_writer(std::FILE *file, std::unique_ptr<char[]> block) noexcept;
    void run() noexcept;

    std::FILE *file_;
    std::unique_ptr<char[]> block_;  // the block being written, or the one written last
    std::size_t size_ = 0;
    bool pending_ = false;  // block_ is still to be written
    bool stop_ = false;
    outcome outcome_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;

};

// True when a text holds a carriage return or a NUL byte: it then does not read back line by
// line as it was written.
bool holds_line_breaking_byte(const char *text, std::size_t size) noexcept;

}  // namespace rptlink

#endif
