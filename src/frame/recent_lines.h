// The two lines read before the current one, for a scan that reads its lines as pieces where
// they stand in the line reader's block: a line stays a view into the block while the next read
// leaves it there, and is copied into a buffer of its own only when that read could move it
// (near the block's end, or for a piece the reader had to put together).
#ifndef RPTLINK_FRAME_RECENT_LINES_H
#define RPTLINK_FRAME_RECENT_LINES_H

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "line_reader.h"

namespace rptlink {

class recent_lines {
public:
    // The line read two lines before the current one; empty before there was one.
    std::string_view two_before() const { return lines_[1]; }
    std::string_view before() const { return lines_[0]; }

    // The current line is done with: it becomes the line before the next one.
    void push(std::string_view line)
    {
        lines_[1] = lines_[0];
        lines_[0] = line;
    }

    // Before the next read: every line the read could move is copied where it stays.
    void keep_over_next_read(const line_reader &reader, std::size_t capacity)
    {
        for (std::size_t k = lines_.size(); k > 0; --k) {
            std::string_view &line = lines_[k - 1];
            if (held_slot(line) < held_.size() || reader.keeps_over_next_read(line, capacity))
                continue;
            // Into the buffer that the other line does not stand in.
            const std::size_t other = held_slot(lines_[lines_.size() - k]);
            std::string &slot = held_[other == 0 ? 1 : 0];
            slot.assign(line);
            line = slot;
        }
    }

private:
    // The buffer a line stands in, or held_.size() when it stands in none.
    std::size_t held_slot(std::string_view line) const
    {
        for (std::size_t i = 0; i < held_.size(); ++i)
            if (!line.empty() && line.data() == held_[i].data())
                return i;
        return held_.size();
    }

    std::array<std::string_view, 2> lines_;  // the line before, the one two lines before
    std::array<std::string, 2> held_;
};

}  // namespace rptlink

#endif
