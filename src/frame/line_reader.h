// Reads a text file line by line the way fgets does with a fixed buffer: one read takes at
// most (capacity - 1) characters and stops after a line end, which it keeps, so a longer line
// arrives in pieces. "\r\n" reads as "\n", as the Windows run-time's text mode reads it, while
// positions stay byte offsets into the file.
#ifndef RPTLINK_FRAME_LINE_READER_H
#define RPTLINK_FRAME_LINE_READER_H

#include <cstdio>
#include <string>

#include "files.h"
#include "platform.h"

namespace rptlink {

// The line buffer sizes of the readers; a line longer than one of them is read in pieces.
inline constexpr std::size_t scanner_line_capacity = 256;   // page scanners, bulk listing
inline constexpr std::size_t template_line_capacity = 512;  // templates, writers, detection
inline constexpr std::size_t contents_line_capacity = 134;  // project report contents
inline constexpr std::size_t statistics_line_capacity = 255;  // one statistics line

class line_reader {
public:
    // Reads a file the reader opened itself and closes it when done.
    explicit line_reader(unique_file file) : owned_(std::move(file)), file_(owned_.get()) {}
    // Reads a stream the caller owns and leaves open.
    explicit line_reader(std::FILE *borrowed) : file_(borrowed) {}

    static line_reader open(const std::string &path) { return line_reader(open_for_reading(path)); }

    line_reader(line_reader &&other) noexcept
        : owned_(std::move(other.owned_)), file_(other.file_), buffer_(std::move(other.buffer_)),
          lost_place_(other.lost_place_)
    {
        other.file_ = nullptr;
    }
    line_reader &operator=(line_reader &&other) noexcept
    {
        if (this != &other) {
            owned_ = std::move(other.owned_);
            file_ = other.file_;
            lost_place_ = other.lost_place_;
            other.file_ = nullptr;
        }
        return *this;
    }
    line_reader(const line_reader &) = delete;
    line_reader &operator=(const line_reader &) = delete;

    explicit operator bool() const { return file_ != nullptr; }

    // Reads the next piece into line (replacing its content). False when nothing could be
    // read: the file is at its end or a read error occurred. A piece with a NUL byte in it is
    // seen up to that byte, as a C string is.
    bool read_line(std::string &line, std::size_t capacity);

    // True once a read has met the end of the file (feof), or the file failed to read, or a
    // move was refused: a scan loop that runs until the end stops on a broken file too.
    bool at_end() const
    {
        return file_ == nullptr || lost_place_ || std::feof(file_) != 0 || std::ferror(file_) != 0;
    }

    // Byte offset of the next character to be read; -1 when the stream cannot tell.
    file_offset tell() const { return file_ ? tell_offset(file_) : file_offset{-1}; }

    // Moves to a byte offset from the start; false for a negative offset or when the stream
    // refuses the move. A refused move is kept: the reader reads nothing more, so that a scan
    // that looked ahead and cannot go back stops instead of going on from the wrong line, and
    // its caller can tell (lost_place()).
    bool seek(file_offset offset)
    {
        if (!file_ || offset < 0)
            return false;
        if (seek_offset(file_, offset))
            return true;
        lost_place_ = true;
        return false;
    }
    bool lost_place() const { return lost_place_; }

    // Back to the start; false when the stream refuses it.
    bool rewind() { return seek(0); }

private:
    unique_file owned_;
    std::FILE *file_ = nullptr;
    std::string buffer_;  // one read's bytes
    bool lost_place_ = false;
};

}  // namespace rptlink

#endif
