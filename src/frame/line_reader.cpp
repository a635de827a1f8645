#include "line_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace rptlink {

namespace {

const char *find_byte(const char *from, std::size_t count, char wanted)
{
    return static_cast<const char *>(std::memchr(from, wanted, count));
}

// The last line end among count characters, or null.
const char *find_last_line_end(const char *from, std::size_t count)
{
    for (std::size_t i = count; i > 0; --i)
        if (from[i - 1] == '\n')
            return from + i - 1;
    return nullptr;
}

}  // namespace

// Starts at the stream's present position; the other constructor takes the offset from its caller
// instead of asking the stream.
line_reader::line_reader(unique_file file, std::size_t block) : owned_(std::move(file)), file_(owned_.get())
{
    if (file_)
        take_own_buffer(block, tell_offset(file_));
}

line_reader::line_reader(unique_file file, std::size_t block, file_offset offset)
    : owned_(std::move(file)), file_(owned_.get())
{
    if (file_)
        take_own_buffer(block, offset);
}

void line_reader::take_own_buffer(std::size_t block, file_offset offset)
{
    // The reader's own buffer takes the stream's place.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    // A block of at least one byte keeps fread from being asked for nothing, which would look like
    // the end of the file.
    block_ = std::max<std::size_t>(block, 1);
    buffer_ = std::make_unique_for_overwrite<char[]>(block_);
    block_offset_ = offset;
}

line_reader::line_reader(line_reader &&other) noexcept { *this = std::move(other); }

line_reader &line_reader::operator=(line_reader &&other) noexcept
{
    if (this != &other) {
        owned_ = std::move(other.owned_);
        file_ = std::exchange(other.file_, nullptr);
        buffer_ = std::move(other.buffer_);
        block_ = other.block_;
        block_offset_ = other.block_offset_;
        next_ = other.next_;
        end_ = other.end_;
        end_seen_ = other.end_seen_;
        failed_ = other.failed_;
        drained_ = other.drained_;
        lost_place_ = other.lost_place_;
        piece_ = std::move(other.piece_);
        clean_from_ = other.clean_from_;
        clean_until_ = other.clean_until_;
    }
    return *this;
}

bool line_reader::refill()
{
    if (end_seen_ || failed_)
        return false;
    // The block's last characters stay before the next ones: a look ahead over the block's end
    // that goes back finds its lines there instead of reading the block again.
    const std::size_t kept = block_offset_ >= 0 ? std::min(end_, kept_tail()) : 0;
    if (block_offset_ >= 0)
        block_offset_ += static_cast<file_offset>(end_ - kept);
    std::memmove(buffer_.get(), buffer_.get() + end_ - kept, kept);
    next_ = end_ = kept;
    clean_from_ = clean_until_ = 0;
    const std::size_t got = drained_ ? 0 : std::fread(buffer_.get() + kept, 1, block_ - kept, file_);
    if (got == 0) {
        // Nothing more: the block stands empty at the end, as when nothing was kept.
        if (block_offset_ >= 0)
            block_offset_ += static_cast<file_offset>(kept);
        next_ = end_ = 0;
        if (!drained_ && std::ferror(file_))
            failed_ = true;
        else
            end_seen_ = true;
        return false;
    }
    // A short block that met the end of the file: the next read would find nothing.
    drained_ = got < block_ - kept && std::feof(file_) && !std::ferror(file_);
    end_ = kept + got;
    return true;
}

int line_reader::peek()
{
    if (next_ == end_ && !refill())
        return EOF;
    // The cast keeps a byte of 0xFF apart from EOF.
    return static_cast<unsigned char>(buffer_[next_]);
}

bool line_reader::read_line_by_character(std::string &line, std::size_t capacity)
{
    const std::size_t limit = capacity - 1;
    while (line.size() < limit) {
        int c = read_character(file_);
        if (c == EOF)
            break;
        if (c == '\r') {
            int next = read_character(file_);
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                std::ungetc(next, file_);
        }
        line.push_back(static_cast<char>(c));
        if (c == '\n')
            break;
    }
    return !line.empty();
}

bool line_reader::read_line(std::string &line, std::size_t capacity)
{
    if (lost_place_) {
        line.clear();
        return false;
    }
    std::string_view piece;
    // The quick way serves a piece that lies whole in the block. Everything below handles pieces
    // cut by the block's end or holding a '\r' or NUL.
    if (piece_in_block(piece, capacity)) {
        line.assign(piece);
        return true;
    }
    line.clear();
    if (!file_ || lost_place_ || capacity < 2)
        return false;
    if (!buffer_) {
        read_line_by_character(line, capacity);
    } else {
        const std::size_t limit = capacity - 1;
        while (line.size() < limit) {
            if (next_ == end_ && !refill())
                break;
            const char *from = buffer_.get() + next_;
            const std::size_t count = std::min(end_ - next_, limit - line.size());
            const char *line_end = find_byte(from, count, '\n');
            const std::size_t span = line_end ? static_cast<std::size_t>(line_end - from) : count;
            // A '\r' is dealt with before the line end, as it may belong to it. "\r\n" takes one
            // place of the limit, not two.
            if (const char *carriage_return = find_byte(from, span, '\r')) {
                const std::size_t before = static_cast<std::size_t>(carriage_return - from);
                // The text in front must be appended before peek(), which may refill the buffer
                // when the '\r' is the block's last byte; from then no longer points at this text.
                line.append(from, before);
                next_ += before + 1;
                if (peek() == '\n') {
                    ++next_;
                    line.push_back('\n');
                    break;
                }
                line.push_back('\r');
                continue;
            }
            if (line_end) {
                line.append(from, span + 1);
                next_ += span + 1;
                break;
            }
            line.append(from, count);
            next_ += count;
        }
    }
    if (line.empty())
        return false;
    // The piece ends at its first NUL, yet all its characters have been consumed. A piece that
    // starts with a NUL is returned as an empty line with true, so empty does not mean the end of
    // the file.
    if (const char *nul = find_byte(line.data(), line.size(), '\0'))
        line.resize(static_cast<std::size_t>(nul - line.data()));
    return true;
}

std::size_t line_reader::clean_end()
{
    if (next_ < clean_from_ || next_ >= clean_until_) {
        // Up to the next carriage return or NUL byte, from here on.
        const char *from = buffer_.get() + next_;
        const char *carriage_return = find_byte(from, end_ - next_, '\r');
        const std::size_t before = carriage_return ? static_cast<std::size_t>(carriage_return - from) : end_ - next_;
        const char *nul = find_byte(from, before, '\0');
        clean_from_ = next_;
        clean_until_ = next_ + (nul ? static_cast<std::size_t>(nul - from) : before);
    }
    return clean_until_;
}

bool line_reader::piece_in_block(std::string_view &piece, std::size_t capacity)
{
    if (buffer_ && capacity >= 2 && next_ < end_) {
        // A piece ends after its line end, or when it is full; one that the block's end cuts is
        // read the long way.
        const std::size_t length = whole_piece_length(std::string_view(buffer_.get() + next_, end_ - next_), capacity - 1);
        if (length > 0 && next_ + length <= clean_end()) {
            piece = std::string_view(buffer_.get() + next_, length);
            next_ += length;
            return true;
        }
    }
    return false;
}

bool line_reader::read_piece(std::string_view &piece, std::size_t capacity)
{
    if (!lost_place_ && piece_in_block(piece, capacity))
        return true;
    // A buffer on the heap, never the string's own short one, moves with the reader: the piece
    // handed out stays where it is.
    piece_.reserve(std::max<std::size_t>(capacity, 32));
    const bool read = read_line(piece_, capacity);
    piece = piece_;
    return read;
}

void line_reader::pass_to_piece_starting_with(char first, std::size_t limit)
{
    // A piece starts at each line start and every limit characters into a line. Between the next
    // piece and a line end no "\r\n" stands, so that there characters and bytes are one.
    const char *const block = buffer_.get();
    std::size_t line_start = next_;  // a piece start: the last one known before `from`
    std::size_t from = next_;
    while (const char *found = find_byte(block + from, end_ - from, first)) {
        const std::size_t at = static_cast<std::size_t>(found - block);
        if (const char *line_end = find_last_line_end(block + from, at - from))
            line_start = static_cast<std::size_t>(line_end - block) + 1;
        if ((at - line_start) % limit == 0) {
            next_ = at;
            return;
        }
        from = at + 1;
    }
    if (const char *line_end = find_last_line_end(block + from, end_ - from))
        line_start = static_cast<std::size_t>(line_end - block) + 1;
    // The last piece start before the block's last character: a carriage return there may be
    // read with a line end in the next block, as one character.
    if (line_start + 1 < end_)
        line_start += (end_ - 1 - line_start) / limit * limit;
    next_ = line_start;
}

bool line_reader::read_piece_starting_with(char first, std::string_view &piece, std::size_t capacity,
                                           file_offset &start)
{
    const bool searchable = first != '\n' && first != '\r' && first != '\0' && capacity >= 2;
    for (;;) {
        if (searchable && buffer_ && !lost_place_ && next_ < end_)
            pass_to_piece_starting_with(first, capacity - 1);
        start = tell();
        // The piece found is looked at alone, not the block after it: few pieces are read.
        if (searchable && buffer_ && !lost_place_ && next_ < end_ && buffer_[next_] == first &&
            piece_alone_in_block(piece, capacity))
            return true;
        if (!read_piece(piece, capacity))
            return false;
        if (!piece.empty() && piece.front() == first)
            return true;
    }
}

bool line_reader::piece_alone_in_block(std::string_view &piece, std::size_t capacity)
{
    const char *from = buffer_.get() + next_;
    const std::size_t length = whole_piece_length(std::string_view(from, end_ - next_), capacity - 1);
    if (length == 0 || find_byte(from, length, '\r') || find_byte(from, length, '\0'))
        return false;
    piece = std::string_view(from, length);
    next_ += length;
    return true;
}

void line_reader::copy_rest_to(output_file &out, std::size_t capacity)
{
    if (!file_ || lost_place_ || capacity < 2)
        return;
    // Without a buffer there are no runs to copy, so the pieces are written one at a time.
    if (!buffer_) {
        std::string line;
        while (read_line(line, capacity))
            out.write(line);
        return;
    }
    // The text goes out in runs as long as the blocks. Only the pieces matter where a NUL byte
    // stands: its piece ends there. The column (characters read since the last line end) tells
    // where the current piece began.
    const std::size_t limit = capacity - 1;
    std::size_t column = 0;
    // Reads one character with "\r\n" joined, also across a block's end, so that the count below
    // matches the pieces read_line() would make.
    auto take_converted = [this]() -> int {
        int c = peek();
        if (c == EOF)
            return EOF;
        ++next_;
        if (c == '\r' && peek() == '\n') {
            ++next_;
            c = '\n';
        }
        return c;
    };
    for (;;) {
        if (next_ == end_ && !refill())
            return;
        const char *from = buffer_.get() + next_;
        const std::size_t count = end_ - next_;
        const char *carriage_return = find_byte(from, count, '\r');
        // The NUL is looked for only in front of the '\r', so when one is found it is the first
        // special byte.
        const char *nul = find_byte(from, carriage_return ? static_cast<std::size_t>(carriage_return - from) : count, '\0');
        const char *special = nul ? nul : carriage_return;
        const std::size_t plain = special ? static_cast<std::size_t>(special - from) : count;
        out.write(std::string_view(from, plain));
        const char *last_line_end = find_last_line_end(from, plain);
        // For "ab\ncd" plain is 5 and the line end stands at 2, leaving column 5 - 2 - 1 = 2. A
        // run without a line end adds to the column instead.
        column = last_line_end ? plain - static_cast<std::size_t>(last_line_end - from) - 1 : column + plain;
        next_ += plain;
        if (!special)
            continue;
        if (special == carriage_return) {
            // The run in front was written already, so peek() may replace the block here; the
            // pointers into it are not used again in this round.
            ++next_;
            if (peek() == '\n') {
                ++next_;
                out.write("\n");
                column = 0;
            } else {
                out.write("\r");
                ++column;
            }
            continue;
        }
        // The NUL's piece is read to its end and left out: its line end, or its last place.
        const std::size_t left_in_piece = limit - column % limit;
        std::size_t taken = 0;
        bool line_ended = false;
        while (taken < left_in_piece && !line_ended) {
            const int c = take_converted();
            if (c == EOF)
                break;
            ++taken;
            line_ended = c == '\n';
        }
        column = line_ended ? 0 : column + taken;
    }
}

bool line_reader::seek(file_offset offset)
{
    if (!file_ || offset < 0)
        return false;
    if (!buffer_) {
        if (seek_offset(file_, offset))
            return true;
        // After a failed move the stream's position can't be relied on, so read_line(),
        // read_piece() and copy_rest_to() deliver nothing from then on.
        lost_place_ = true;
        return false;
    }
    // The block's end is included: a block at 100 with 50 bytes accepts 100 to 150. At 150 the
    // next read simply refills.
    if (block_offset_ >= 0 && offset >= block_offset_ && offset <= block_offset_ + static_cast<file_offset>(end_)) {
        next_ = static_cast<std::size_t>(offset - block_offset_);
        // The end may have been met before, but there can be text ahead again. drained_ stays,
        // because this block is still the file's last one if it was before.
        end_seen_ = false;
        return true;
    }
    if (!seek_offset(file_, offset)) {
        lost_place_ = true;
        return false;
    }
    block_offset_ = offset;
    // Emptying the block makes the next read fetch from the new offset; end_ must be 0, or
    // refill() would add the old length to it.
    next_ = end_ = 0;
    clean_from_ = clean_until_ = 0;
    end_seen_ = false;
    drained_ = false;
    return true;
}

}  // namespace rptlink
