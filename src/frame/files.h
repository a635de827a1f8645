// Files owned by a scope: closed on every path out of it.
#ifndef RPTLINK_FRAME_FILES_H
#define RPTLINK_FRAME_FILES_H

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "block_writer.h"
#include "fault_injection.h"
#include "platform.h"

namespace rptlink {

struct file_closer {
    void operator()(std::FILE *file) const noexcept { std::fclose(file); }
};
using unique_file = std::unique_ptr<std::FILE, file_closer>;

// Reports, templates and part files are read as bytes; the line reader turns "\r\n" into
// "\n" itself, so positions are file offsets on every platform. A directory is no file to read:
// it does not open, as on Windows.
inline unique_file open_for_reading(const std::string &path)
{
    if (injected_fault(fault_point::open, path.c_str()))
        return unique_file();
    unique_file file(std::fopen(path.c_str(), "rb"));
    if (file && is_directory_stream(file.get()))
        file.reset();
    return file;
}

// Output is written in text mode, as the host's own run-time writes text files.
inline unique_file create_for_writing(const std::string &path)
{
    if (injected_fault(fault_point::open, path.c_str()))
        return unique_file();
    return unique_file(std::fopen(path.c_str(), "w"));
}

inline unique_file open_for_appending(const std::string &path)
{
    if (injected_fault(fault_point::open, path.c_str()))
        return unique_file();
    return unique_file(std::fopen(path.c_str(), "a"));
}

inline bool can_open_for_reading(const std::string &path)
{
    return static_cast<bool>(open_for_reading(path));
}

// Writes text and remembers whether every write went through. The text is gathered in a
// buffer of the writer's own and goes out in blocks of its size (64 KB, or 1 MB for the files of a
// whole-document conversion), so that a long document is written with few, large writes however
// short its lines are. For a document's files the room of each block is made on disk ahead of its
// write (reserve_room), and where the platform's writes are work of the caller's
// (blocks_written_by_thread) their full blocks are written by a thread of their own
// (block_writer) while the caller fills the next. Every fault point is still asked on the calling
// thread, in the order of the blocks; a write that failed in the thread is told at close as any
// other; the thread is joined before the file is appended to, closed or given up.
class output_file {
public:
    static constexpr std::size_t buffer_size = 64 * 1024;
    static constexpr std::size_t document_buffer_size = 1024 * 1024;

    output_file() = default;
    explicit output_file(unique_file file, std::size_t buffer = buffer_size) : file_(std::move(file))
    {
        if (file_) {
            std::setvbuf(file_.get(), nullptr, _IONBF, 0);
            capacity_ = std::max<std::size_t>(buffer, 1);
            buffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
            document_sized_ = capacity_ >= document_buffer_size;
            by_thread_ = document_sized_ && blocks_written_by_thread;
        }
    }
    output_file(output_file &&other) noexcept { *this = std::move(other); }
    output_file &operator=(output_file &&other) noexcept
    {
        if (this != &other) {
            discard();
            buffer_ = std::move(other.buffer_);
            capacity_ = other.capacity_;
            file_ = std::move(other.file_);
            writer_ = std::move(other.writer_);
            used_ = std::exchange(other.used_, 0);
            failed_ = other.failed_;
            plain_ = other.plain_;
            document_sized_ = other.document_sized_;
            by_thread_ = other.by_thread_;
        }
        return *this;
    }
    output_file(const output_file &) = delete;
    output_file &operator=(const output_file &) = delete;
    ~output_file() { discard(); }

    static output_file create(const std::string &path, std::size_t buffer = buffer_size)
    {
        return output_file(create_for_writing(path), buffer);
    }

    explicit operator bool() const { return static_cast<bool>(file_); }

    void write(std::string_view text)
    {
        if (!file_ || text.empty())
            return;
        if (text.size() > capacity_ - used_) {
            if (text.size() >= capacity_) {
                // A block or more: written now, after what the buffer holds.
                flush_buffer();
                put(text);
                return;
            }
            pass_on();
        }
        std::memcpy(buffer_.get() + used_, text.data(), text.size());
        used_ += text.size();
    }

    // True when nothing written held a carriage return or a NUL byte: the file then reads back
    // line by line exactly as it was written. Known for all of the text once it is closed.
    bool holds_plain_text() const { return plain_; }

    // Appends the whole of another file as it stands on disk, by the platform's own copy where
    // there is one. not_done (nothing written) where there is none or it refuses this file.
    file_copy append_file(const std::string &path)
    {
        if (!file_)
            return file_copy::failed;
        flush();
        const file_copy copied = copy_file_into(file_.get(), path.c_str());
        if (copied == file_copy::failed)
            failed_ = true;
        return copied;
    }

    // Closes the file; true when everything written reached it.
    bool close()
    {
        if (!file_)
            return false;
        flush();
        writer_.reset();
        bool ok = !failed_ && std::ferror(file_.get()) == 0 && !injected_fault(fault_point::close);
        ok = std::fclose(file_.release()) == 0 && ok;
        return ok;
    }

private:
    void note_plain(std::string_view text)
    {
        if (plain_)
            plain_ = !holds_line_breaking_byte(text.data(), text.size());
    }
    // Writes text now, on the calling thread, after the blocks handed over.
    void put(std::string_view text)
    {
        note_plain(text);
        if (injected_fault(fault_point::write)) {
            failed_ = true;
            return;
        }
        settle();
        if (document_sized_ && text.size() >= document_buffer_size)  // a small file's room costs more than it saves
            reserve_room(file_.get(), text.size());
        if (std::fwrite(text.data(), 1, text.size(), file_.get()) != text.size())
            failed_ = true;
    }
    // A full buffer goes out: to the file's thread where it has one (started with its first
    // block), else written now.
    void pass_on()
    {
        if (used_ == 0)
            return;
        if (!by_thread_ || (!writer_ && !(writer_ = block_writer::start(file_.get(), capacity_)))) {
            flush_buffer();
            return;
        }
        const std::size_t size = std::exchange(used_, 0);
        if (injected_fault(fault_point::write)) {
            note_plain(std::string_view(buffer_.get(), size));
            failed_ = true;
            return;
        }
        writer_->hand_over(buffer_, size);
    }
    // What the buffer holds is written now.
    void flush_buffer()
    {
        if (used_ > 0)
            put(std::string_view(buffer_.get(), used_));
        used_ = 0;
    }
    // Everything written so far reaches the file before this returns.
    void flush()
    {
        flush_buffer();
        settle();
    }
    // Waits for the file's thread, if it has one, and takes in what its writes came to.
    void settle()
    {
        if (!writer_)
            return;
        const block_writer::outcome outcome = writer_->settle();
        failed_ = failed_ || !outcome.written;
        plain_ = plain_ && outcome.plain;
    }
    // A file given up without close() still gets what was written to it.
    void discard()
    {
        if (file_)
            flush();
        writer_.reset();
        file_.reset();
    }

    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    unique_file file_;
    std::unique_ptr<block_writer> writer_;  // ended before the file is closed
    std::size_t used_ = 0;
    bool failed_ = false;
    bool plain_ = true;
    bool document_sized_ = false;
    bool by_thread_ = false;
};

}  // namespace rptlink

#endif
