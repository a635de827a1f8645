/*
 * Passes blocks from a filling caller to one writing thread through a single slot, guarded by
 * mutex_ and changed_. hand_over fills the slot and sets pending_; run writes the block and clears
 * it. hand_over and settle both wait for that clearing, so at most one block is outstanding.
 */
#include "block_writer.h"

#include <cstring>
#include <new>
#include <utility>

#include "platform.h"

namespace rptlink {

bool holds_line_breaking_byte(const char *text, std::size_t size) noexcept
{
    return std::memchr(text, '\r', size) || std::memchr(text, '\0', size);
}

block_writer::block_writer(std::FILE *file, std::unique_ptr<char[]> block) noexcept
    : file_(file), block_(std::move(block))
{
}

std::unique_ptr<block_writer> block_writer::start(std::FILE *file, std::size_t capacity) noexcept
{
    std::unique_ptr<char[]> block(new (std::nothrow) char[capacity]);
    if (!block)
        return nullptr;
    std::unique_ptr<block_writer> writer(new (std::nothrow) block_writer(file, std::move(block)));
    if (!writer)
        return nullptr;
    try {
        writer->thread_ = std::thread(&block_writer::run, writer.get());
    } catch (...) {
        return nullptr;
    }
    return writer;
}

block_writer::~block_writer()
{
    // When std::thread throws in start, the writer is destroyed with no thread to join.
    if (!thread_.joinable())
        return;
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void block_writer::hand_over(std::unique_ptr<char[]> &block, std::size_t size)
{
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !pending_; });
        // Swapping is allowed only once pending_ is false, because run reads block_ without the
        // lock.
        std::swap(block, block_);
        size_ = size;
        pending_ = true;
    }
    changed_.notify_all();
}

block_writer::outcome block_writer::settle()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !pending_; });
    return outcome_;
}

void block_writer::run() noexcept
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return pending_ || stop_; });
        // Testing pending_ rather than stop_ lets a block handed over just before destruction
        // still be written.
        if (!pending_)
            return;
        const char *text = block_.get();
        const std::size_t size = size_;
        lock.unlock();
        const bool plain = !holds_line_breaking_byte(text, size);
        reserve_room(file_, size);
        const bool written = std::fwrite(text, 1, size, file_) == size;
        lock.lock();
        // Both flags only ever go from true to false, so one failed block shows in every later
        // settle.
        outcome_.plain = outcome_.plain && plain;
        outcome_.written = outcome_.written && written;
        pending_ = false;
        changed_.notify_all();
    }
}

}  // namespace rptlink
