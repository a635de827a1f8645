// Reads a text file line by line the way fgets does with a fixed buffer: one read takes at
// most (capacity - 1) characters and stops after a line end, which it keeps, so a longer line
// arrives in pieces. "\r\n" reads as "\n", as the Windows run-time's text mode reads it, while
// positions stay byte offsets into the file.
//
// A file the reader opened itself is read in large blocks into the reader's own buffer, and
// lines are cut from there; a stream the caller owns is read a character at a time, so that
// the caller finds it exactly after the last line read.
#ifndef RPTLINK_FRAME_LINE_READER_H
#define RPTLINK_FRAME_LINE_READER_H

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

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
    // The size of the blocks a reader reads from a file it opened; a whole-report conversion
    // reads its report in larger ones.
    static constexpr std::size_t block_size = 64 * 1024;
    static constexpr std::size_t report_block_size = 1024 * 1024;

    // Reads a file the reader opened itself and closes it when done.
    explicit line_reader(unique_file file, std::size_t block = block_size);
    // Reads a stream the caller owns and leaves open.
    explicit line_reader(std::FILE *borrowed) : file_(borrowed) {}

    // Opens a file for reading from its start, in blocks of the given size.
    static line_reader open(const std::string &path, std::size_t block = block_size)
    {
        return line_reader(open_for_reading(path), block, 0);
    }

    line_reader(line_reader &&other) noexcept;
    line_reader &operator=(line_reader &&other) noexcept;
    line_reader(const line_reader &) = delete;
    line_reader &operator=(const line_reader &) = delete;

    explicit operator bool() const { return file_ != nullptr; }

    // Reads the next piece into line (replacing its content). False when nothing could be
    // read: the file is at its end or a read error occurred. A piece with a NUL byte in it is
    // seen up to that byte, as a C string is.
    bool read_line(std::string &line, std::size_t capacity);

    // The same piece as read_line, handed out as a view: into the reader's block when the piece
    // stands there as read (no carriage return, no NUL byte, not cut by the block's end), else
    // into a buffer of the reader's own. Valid until the next read or seek, also when the reader
    // is moved meanwhile (the view then belongs to the reader moved to).
    bool read_piece(std::string_view &piece, std::size_t capacity);

    // Hands take(piece) each piece from the next one on that read_piece would hand out from the
    // block, one after the other, up to the first that does not stand there as read (a carriage
    // return, a NUL byte or the block's end comes first); the next read goes on after them. False
    // when there was none. A piece is valid until the next read or seek, as one of read_piece.
    template <typename Take>
    bool read_pieces_in_block(std::size_t capacity, Take &&take)
    {
        return read_pieces_in_block_while(capacity, [&take](std::string_view piece) {
            take(piece);
            return true;
        });
    }

    // The same for a take(piece) that says whether the run goes on, and that may read or seek
    // the reader meanwhile: the run then goes on from where the reader stands, while the next
    // piece stands in the block as read. False when there was none.
    template <typename Take>
    bool read_pieces_in_block_while(std::size_t capacity, Take &&take)
    {
        bool taken = false;
        while (buffer_ && !lost_place_ && capacity >= 2 && next_ < end_) {
            const std::size_t clean = next_ >= clean_from_ && next_ < clean_until_ ? clean_until_ : clean_end();
            const std::string_view rest(buffer_.get() + next_, clean - next_);
            const std::size_t length = whole_piece_length(rest, capacity - 1);
            if (length == 0)
                break;
            next_ += length;
            taken = true;
            if (!take(rest.substr(0, length)))
                break;
        }
        return taken;
    }

    // Reads pieces as read_piece does up to the first whose first character is `first` and hands
    // that one out, with the offset where it starts; false when the file ends or fails first. In
    // the block the pieces before it are passed over by a search for the character rather than
    // read one by one. `first` is neither a line end, a carriage return nor a NUL byte.
    bool read_piece_starting_with(char first, std::string_view &piece, std::size_t capacity, file_offset &start);

    // True when a piece that read_piece handed out stays valid over the next read of a piece of
    // at most capacity - 1 characters: it stands in the block, and that read ends within the block
    // (no block is read in its place).
    bool keeps_over_next_read(std::string_view piece, std::size_t capacity) const
    {
        const std::less_equal<const char *> at_or_before;
        return buffer_ && !lost_place_ && end_ - next_ > capacity && at_or_before(buffer_.get(), piece.data()) &&
               at_or_before(piece.data() + piece.size(), buffer_.get() + end_);
    }

    // Writes the rest of the file to out as the pieces that read_line would give, one after the
    // other: the text with "\r\n" read as "\n", and each piece cut at a NUL byte in it.
    void copy_rest_to(output_file &out, std::size_t capacity);

    // True once a read has met the end of the file (feof), or the file failed to read, or a
    // move was refused: a scan loop that runs until the end stops on a broken file too.
    bool at_end() const
    {
        if (lost_place_)
            return true;
        if (buffer_)
            return end_seen_ || failed_;
        return file_ == nullptr || std::feof(file_) != 0 || std::ferror(file_) != 0;
    }

    // Byte offset of the next character to be read; -1 when the stream cannot tell.
    file_offset tell() const
    {
        if (buffer_)
            return block_offset_ < 0 ? file_offset{-1} : block_offset_ + static_cast<file_offset>(next_);
        return file_ ? tell_offset(file_) : file_offset{-1};
    }

    // Moves to a byte offset from the start; false for a negative offset or when the stream
    // refuses the move. A refused move is kept: the reader reads nothing more, so that a scan
    // that looked ahead and cannot go back stops instead of going on from the wrong line, and
    // its caller can tell (lost_place()).
    bool seek(file_offset offset);
    bool lost_place() const { return lost_place_; }

    // Back to the start; false when the stream refuses it.
    bool rewind() { return seek(0); }

private:
    // A file known to stand at `offset`, so that the stream need not be asked.
    line_reader(unique_file file, std::size_t block, file_offset offset);
    void take_own_buffer(std::size_t block, file_offset offset);

    // The length of the piece that text begins with, where text holds it whole: up to and with
    // its first line end, or limit characters when no line end comes before; 0 when text ends first.
    static std::size_t whole_piece_length(std::string_view text, std::size_t limit)
    {
        const std::size_t count = text.size() < limit ? text.size() : limit;
        if (const void *line_end = std::memchr(text.data(), '\n', count))
            return static_cast<std::size_t>(static_cast<const char *>(line_end) - text.data()) + 1;
        return count == limit ? limit : 0;
    }
    // As piece_in_block, looking for a carriage return or a NUL byte in the piece alone.
    bool piece_alone_in_block(std::string_view &piece, std::size_t capacity);
    // Moves to the first piece in the block that begins with `first`, or when none does, to the
    // start of the last line that begins in the block; pieces are limit characters long.
    void pass_to_piece_starting_with(char first, std::size_t limit);
    // The next piece where it stands whole in the block, without a carriage return or a NUL
    // byte; false (nothing taken) otherwise.
    bool piece_in_block(std::string_view &piece, std::size_t capacity);
    // The end of the stretch from the next character on that holds no carriage return and no
    // NUL byte; found again when the next character lies outside the stretch known.
    std::size_t clean_end();
    bool read_line_by_character(std::string &line, std::size_t capacity);
    // Reads the next block; false at the end of the file or on a read error (then noted).
    bool refill();
    // How many of a block's last characters the next block keeps before its own: more than the
    // lines that a scan looks ahead over.
    std::size_t kept_tail() const { return std::min<std::size_t>(block_ / 16, 4096); }
    // The next character without taking it; EOF when the file has ended.
    int peek();

    unique_file owned_;
    std::FILE *file_ = nullptr;
    // Of a file the reader opened: the block read last, the offset of its first byte, the next
    // character to hand out and the end of what was read.
    std::unique_ptr<char[]> buffer_;
    std::size_t block_ = 0;
    file_offset block_offset_ = 0;
    std::size_t next_ = 0;
    std::size_t end_ = 0;
    bool end_seen_ = false;  // a read met the end of the file (the feof of the reader)
    bool failed_ = false;    // a read failed (its ferror)
    bool drained_ = false;   // the last block ended at the end of the file: nothing more to read
    bool lost_place_ = false;  // a move was refused: nothing more is read
    std::string piece_;      // a piece that read_piece could not hand out from the block
    // A stretch of the block known to hold no carriage return and no NUL byte.
    std::size_t clean_from_ = 0;
    std::size_t clean_until_ = 0;
};

}  // namespace rptlink

#endif
