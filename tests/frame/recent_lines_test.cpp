#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "frame/line_reader.h"
#include "frame/recent_lines.h"
#include "support/fixtures.h"

namespace {

using rptlink::line_reader;
using rptlink::recent_lines;
using rptlink::testing::line_ends;
using rptlink::testing::scratch_directory;
using rptlink::testing::write_file;

// Lines of every length up to past the capacity, with "\r\n" ends and a NUL byte among them, read
// in blocks from a few bytes to more than the file: the two lines before the current one are
// always the pieces read before it, however the reader's blocks moved under them.
TEST(RecentLines, HoldTheTwoPiecesBeforeTheCurrentOneOverEveryBlock)
{
    constexpr std::size_t capacity = 16;
    std::string bytes;
    for (int i = 0; i < 300; ++i) {
        bytes += std::string(static_cast<std::size_t>(i % 23), static_cast<char>('a' + i % 26));
        bytes += i % 7 == 0 ? "\r\n" : "\n";
        if (i == 150)
            bytes += std::string("x\0y\n", 4);
    }
    scratch_directory dir;
    const std::string path = dir.file("report.txt");
    write_file(path, bytes, line_ends::lf);
    for (const std::size_t block : {std::size_t{5}, std::size_t{17}, std::size_t{64}, std::size_t{4096}}) {
        line_reader reader(rptlink::unique_file(std::fopen(path.c_str(), "rb")), block);
        ASSERT_TRUE(reader);
        recent_lines recent;
        std::vector<std::string> read;
        std::string_view piece;
        while (reader.read_piece(piece, capacity)) {
            if (read.size() >= 2) {
                ASSERT_EQ(recent.before(), read[read.size() - 1]) << "block " << block << ", piece " << read.size();
                ASSERT_EQ(recent.two_before(), read[read.size() - 2]) << "block " << block << ", piece " << read.size();
            }
            read.emplace_back(piece);
            recent.push(piece);
            recent.keep_over_next_read(reader, capacity);
        }
        EXPECT_GT(read.size(), 300u);
    }
}

}  // namespace
