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
// short its lines are; for a document's files the room of each block is made on disk ahead of
// its write (reserve_room), which then goes faster.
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
            used_ = std::exchange(other.used_, 0);
            failed_ = other.failed_;
            plain_ = other.plain_;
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
            flush();
            if (text.size() >= capacity_) {
                put(text);
                return;
            }
        }
        std::memcpy(buffer_.get() + used_, text.data(), text.size());
        used_ += text.size();
    }

    // True when nothing written held a carriage return or a NUL byte: the file then reads back
    // line by line exactly as it was written. Known for all of the text once it is closed.
    bool holds_plain_text() const { return plain_; }

    // Appends the whole of another file as it stands on disk, in large blocks (copy_file_into).
    // not_done (nothing written) where the system refuses this file.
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
        bool ok = !failed_ && std::ferror(file_.get()) == 0 && !injected_fault(fault_point::close);
        ok = std::fclose(file_.release()) == 0 && ok;
        return ok;
    }

private:
    void put(std::string_view text)
    {
        if (plain_)
            plain_ = !std::memchr(text.data(), '\r', text.size()) && !std::memchr(text.data(), '\0', text.size());
        if (injected_fault(fault_point::write)) {
            failed_ = true;
            return;
        }
        if (capacity_ >= document_buffer_size)
            reserve_room(file_.get(), text.size());
        if (std::fwrite(text.data(), 1, text.size(), file_.get()) != text.size())
            failed_ = true;
    }
    void flush()
    {
        if (used_ > 0)
            put(std::string_view(buffer_.get(), used_));
        used_ = 0;
    }
    // A file given up without close() still gets what was written to it.
    void discard()
    {
        if (file_)
            flush();
        file_.reset();
    }

    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    unique_file file_;
    std::size_t used_ = 0;
    bool failed_ = false;
    bool plain_ = true;
};

}  // namespace rptlink

#endif
