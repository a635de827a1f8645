#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/line_reader.h"
#include "support/fixtures.h"

namespace {

using namespace std::string_literals;
using rptlink::line_reader;
using rptlink::testing::line_ends;
using rptlink::testing::lines;
using rptlink::testing::scratch_directory;
using rptlink::testing::write_file;

// One file read piece by piece: what each read gives and where the stream stands after it.
struct piece_case {
    const char *name;
    std::string bytes;
    std::size_t capacity;
    std::vector<std::string> pieces;
    std::vector<long> offsets_after;
    bool at_end_before_failed_read;  // the last piece itself met the end of the file
};

void PrintTo(const piece_case &c, std::ostream *out) { *out << c.name; }

class LineReaderPieces : public ::testing::TestWithParam<piece_case> {};

TEST_P(LineReaderPieces, ReadsAsFgetsWithTheBufferCapacity)
{
    const piece_case &c = GetParam();
    scratch_directory dir;
    const std::string path = dir.file("report.txt");
    write_file(path, c.bytes, line_ends::lf);  // the bytes as they are

    line_reader reader = line_reader::open(path);
    ASSERT_TRUE(reader);
    std::string line;
    for (std::size_t i = 0; i < c.pieces.size(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        ASSERT_TRUE(reader.read_line(line, c.capacity));
        EXPECT_EQ(line, c.pieces[i]);
        EXPECT_EQ(reader.tell(), c.offsets_after[i]);
        if (i + 1 < c.pieces.size()) {
            EXPECT_FALSE(reader.at_end());
        }
    }
    EXPECT_EQ(reader.at_end(), c.at_end_before_failed_read);

    line = "stale";
    EXPECT_FALSE(reader.read_line(line, c.capacity));
    EXPECT_EQ(line, "");
    EXPECT_TRUE(reader.at_end());
}

const std::string x255(255, 'x');
const std::string x45(45, 'x');

INSTANTIATE_TEST_SUITE_P(
    Files, LineReaderPieces,
    ::testing::Values(
        // 300 characters with the 256-byte buffer: 255 characters, then 45 and the line end.
        piece_case{"LongLine", x255 + x45 + "\n", 256, {x255, x45 + "\n"}, {255, 301}, false},
        piece_case{"LongCrlfLine", x255 + x45 + "\r\n", 256, {x255, x45 + "\n"}, {255, 302}, false},
        piece_case{"LineFillingTheBuffer", x255 + "\n", 256, {x255, "\n"}, {255, 256}, false},
        piece_case{"CrlfFittingTheBuffer", "abc\r\n", 5, {"abc\n"}, {5}, false},
        piece_case{"CrlfJustPastTheBuffer", "abcd\r\nz\n", 5, {"abcd", "\n", "z\n"}, {4, 6, 8}, false},
        piece_case{"LoneCarriageReturnStays", "a\rb\nc\n", 256, {"a\rb\n", "c\n"}, {4, 6}, false},
        piece_case{"LoneCarriageReturnEndsAPiece", "abc\rd\n", 5, {"abc\r", "d\n"}, {4, 6}, false},
        piece_case{"CarriageReturnLastInFile", "abc\r", 256, {"abc\r"}, {4}, true},
        piece_case{"CarriageReturnBeforeCrlf", "a\r\r\n", 256, {"a\r\n"}, {4}, false},
        piece_case{"LastLineWithLineEnd", "a\nb\n", 256, {"a\n", "b\n"}, {2, 4}, false},
        piece_case{"LastCrlfLine", "a\r\nb\r\n", 256, {"a\n", "b\n"}, {3, 6}, false},
        piece_case{"LastLineWithoutLineEnd", "a\nb", 256, {"a\n", "b"}, {2, 3}, true},
        piece_case{"EmptyLines", "\n\r\n\n", 256, {"\n", "\n", "\n"}, {1, 3, 4}, false},
        // The piece is seen up to the NUL byte; the read still goes on to the line end.
        piece_case{"NulByteInLine", "ab\0cd\nnext\n"s, 256, {"ab", "next\n"}, {6, 11}, false},
        piece_case{"NulByteFirst", "\0ab\n"s, 256, {""}, {4}, false},
        piece_case{"EmptyFile", "", 256, {}, {}, false}),
    [](const ::testing::TestParamInfo<piece_case> &info) { return std::string(info.param.name); });

struct read_line {
    long offset;
    std::string text;
};

std::vector<read_line> read_all(const std::string &path)
{
    std::vector<read_line> result;
    line_reader reader = line_reader::open(path);
    std::string line;
    for (long offset = reader.tell(); reader.read_line(line, rptlink::scanner_line_capacity);
         offset = reader.tell())
        result.push_back({offset, line});
    return result;
}

const std::string report = lines({"\f  PROJECT REPORT            PAGE 1", "  ITEM  P-101 PUMP", "",
                                  "     DIRECT COST        1,234", "\f  PAGE 2", "END"});

TEST(LineReader, CrlfAndLfReportsGiveTheSameLinesAtTheirOwnOffsets)
{
    scratch_directory dir;
    write_file(dir.file("lf.txt"), report, line_ends::lf);
    write_file(dir.file("crlf.txt"), report, line_ends::crlf);

    const std::vector<read_line> lf = read_all(dir.file("lf.txt"));
    const std::vector<read_line> crlf = read_all(dir.file("crlf.txt"));
    ASSERT_EQ(lf.size(), 6u);
    ASSERT_EQ(crlf.size(), lf.size());

    const std::string lf_bytes = rptlink::testing::read_file(dir.file("lf.txt"));
    const std::string crlf_bytes = rptlink::testing::read_file(dir.file("crlf.txt"));
    for (std::size_t k = 0; k < lf.size(); ++k) {
        SCOPED_TRACE("line " + std::to_string(k));
        EXPECT_EQ(crlf[k].text, lf[k].text);
        // Each line end before line k is one byte longer in the CRLF file.
        EXPECT_EQ(crlf[k].offset, lf[k].offset + static_cast<long>(k));
        // The offset is where the line's bytes really stand in the file.
        const std::string body = lf[k].text.substr(0, lf[k].text.find('\n'));
        EXPECT_EQ(lf_bytes.compare(static_cast<std::size_t>(lf[k].offset), body.size(), body), 0);
        EXPECT_EQ(crlf_bytes.compare(static_cast<std::size_t>(crlf[k].offset), body.size(), body), 0);
    }
}

class LineReaderSeek : public ::testing::TestWithParam<line_ends> {};

TEST_P(LineReaderSeek, SeekingBackToAStoredOffsetRereadsTheLine)
{
    scratch_directory dir;
    const std::string path = dir.file("report.txt");
    write_file(path, report, GetParam());
    const std::vector<read_line> all = read_all(path);
    ASSERT_FALSE(all.empty());

    line_reader reader = line_reader::open(path);
    std::string line;
    while (reader.read_line(line, rptlink::scanner_line_capacity)) {
    }
    ASSERT_TRUE(reader.at_end());

    // Backwards, starting from the end of the file: a seek also clears the end indicator.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        SCOPED_TRACE("offset " + std::to_string(it->offset));
        ASSERT_TRUE(reader.seek(it->offset));
        EXPECT_FALSE(reader.at_end());
        ASSERT_TRUE(reader.read_line(line, rptlink::scanner_line_capacity));
        EXPECT_EQ(line, it->text);
    }
    reader.rewind();
    EXPECT_EQ(reader.tell(), 0);
}

INSTANTIATE_TEST_SUITE_P(LineEnds, LineReaderSeek, ::testing::Values(line_ends::lf, line_ends::crlf),
                         [](const ::testing::TestParamInfo<line_ends> &info) {
                             return std::string(info.param == line_ends::lf ? "Lf" : "Crlf");
                         });

// A reader moved into another, by construction or assignment, goes on where it stood; a piece it
// handed out from a buffer of its own (a piece that a block's end cut) stays valid with the reader
// moved to, after the one moved from is gone.
TEST(LineReader, AMovedReaderKeepsWhatItHandedOut)
{
    scratch_directory dir;
    const std::string path = dir.file("report.txt");
    const std::string long_line = "a line longer than any short string buffer";
    write_file(path, "short\n" + long_line + "\nnext\n", line_ends::lf);
    for (const bool assigned : {false, true}) {
        for (const std::size_t skipped : {std::size_t{0}, std::size_t{1}}) {
            SCOPED_TRACE(std::string(assigned ? "assigned" : "constructed") + ", piece " + std::to_string(skipped));
            const std::string expected = skipped == 0 ? "short\n" : long_line + "\n";
            std::string_view piece;
            std::optional<line_reader> moved;
            {
                line_reader reader(rptlink::open_for_reading(path), 4);  // every piece cut by a block's end
                for (std::size_t k = 0; k <= skipped; ++k)
                    ASSERT_TRUE(reader.read_piece(piece, 256));
                ASSERT_EQ(piece, expected);
                if (assigned) {
                    moved.emplace(rptlink::unique_file());
                    *moved = std::move(reader);
                } else {
                    moved.emplace(std::move(reader));
                }
            }
            const std::string reused(expected.size(), 'Z');  // may take the freed memory
            EXPECT_EQ(piece, expected);
            std::string line;
            ASSERT_TRUE(moved->read_line(line, 256));
            EXPECT_EQ(line, skipped == 0 ? long_line + "\n" : "next\n");
        }
    }
}

TEST(LineReader, MissingFileReadsNothing)
{
    scratch_directory dir;
    line_reader reader = line_reader::open(dir.file("missing.txt"));
    EXPECT_FALSE(reader);
    std::string line = "stale";
    EXPECT_FALSE(reader.read_line(line, 256));
    EXPECT_EQ(line, "");
    EXPECT_TRUE(reader.at_end());
    EXPECT_EQ(reader.tell(), -1);
    EXPECT_FALSE(reader.seek(0));
}

TEST(LineReader, BorrowedStreamStaysOpenForItsOwner)
{
    scratch_directory dir;
    const std::string path = dir.file("template.txt");
    write_file(path, "first\nsecond\n", line_ends::lf);
    std::FILE *stream = std::fopen(path.c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    {
        line_reader reader(stream);
        std::string line;
        ASSERT_TRUE(reader.read_line(line, 512));
        EXPECT_EQ(line, "first\n");
    }
    char rest[32];
    ASSERT_NE(std::fgets(rest, sizeof rest, stream), nullptr);
    EXPECT_STREQ(rest, "second\n");
    EXPECT_EQ(std::fclose(stream), 0);
}

}  // namespace

namespace blocks {

// Bytes that put line ends, carriage returns and NUL bytes at every place of a block: runs of
// letters between them, some longer than the capacities.
std::string mixed_bytes(unsigned seed, std::size_t size)
{
    std::string bytes;
    unsigned state = seed * 2654435761u + 1;
    auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 8; };
    while (bytes.size() < size) {
        switch (next() % 9) {
        case 0: bytes += "\r\n"; break;
        case 1: bytes += '\r'; break;
        case 2: bytes += '\0'; break;
        case 3: bytes += std::string(next() % 40, 'y'); break;
        default: bytes += std::string(next() % 6, 'x'); bytes += '\n'; break;
        }
    }
    return bytes;
}

struct piece_read {
    std::string text;
    long long offset_after;
    bool at_end;
};

// The pieces as the character-at-a-time reading of a stream gives them: the fgets rule itself.
std::vector<piece_read> reference_pieces(const std::string &path, std::size_t capacity)
{
    std::FILE *stream = std::fopen(path.c_str(), "rb");
    std::vector<piece_read> pieces;
    {
        line_reader reader(stream);
        std::string line;
        while (reader.read_line(line, capacity))
            pieces.push_back({line, reader.tell(), reader.at_end()});
    }
    std::fclose(stream);
    return pieces;
}

}  // namespace blocks

// The reader of a file it opened reads blocks into its own buffer; whatever the block size, it
// gives the pieces, offsets and end indicator of the character-at-a-time reading (as copies and
// as views), and its copy of the rest of a file is those pieces one after the other, also where a
// piece holds a NUL byte.
TEST(LineReader, BlockReadsGiveThePiecesOfTheFgetsRule)
{
    scratch_directory dir;
    const std::string path = dir.file("mixed.bin");
    const std::string copy_path = dir.file("copy.bin");
    for (unsigned seed = 1; seed <= 4; ++seed) {
        write_file(path, blocks::mixed_bytes(seed, 2000), line_ends::lf);
        for (std::size_t capacity : {2u, 3u, 5u, 17u, 256u, 512u}) {
            const std::vector<blocks::piece_read> expected = blocks::reference_pieces(path, capacity);
            for (std::size_t block : {1u, 2u, 3u, 7u, 64u, 256u, 65536u}) {
                SCOPED_TRACE("seed " + std::to_string(seed) + ", capacity " + std::to_string(capacity) + ", block " +
                             std::to_string(block));
                line_reader reader(rptlink::open_for_reading(path), block);
                std::string line;
                for (const blocks::piece_read &piece : expected) {
                    ASSERT_TRUE(reader.read_line(line, capacity));
                    ASSERT_EQ(line, piece.text);
                    ASSERT_EQ(reader.tell(), piece.offset_after);
                    ASSERT_EQ(reader.at_end(), piece.at_end);
                }
                EXPECT_FALSE(reader.read_line(line, capacity));
                EXPECT_TRUE(reader.at_end());

                // The same pieces handed out as views.
                line_reader viewer(rptlink::open_for_reading(path), block);
                std::string_view piece;
                for (const blocks::piece_read &expected_piece : expected) {
                    ASSERT_TRUE(viewer.read_piece(piece, capacity));
                    ASSERT_EQ(piece, expected_piece.text);
                    ASSERT_EQ(viewer.tell(), expected_piece.offset_after);
                    ASSERT_EQ(viewer.at_end(), expected_piece.at_end);
                }
                EXPECT_FALSE(viewer.read_piece(piece, capacity));

                // The same pieces as a whole-report scan takes them: those that stand in the block
                // in runs (run(reader, taken) takes one), each other one on its own.
                const auto read_in_runs = [&](auto run) {
                    line_reader runs(rptlink::open_for_reading(path), block);
                    std::vector<blocks::piece_read> taken;
                    for (;;) {
                        if (run(runs, taken))
                            continue;
                        if (!runs.read_piece(piece, capacity))
                            break;
                        taken.push_back({std::string(piece), runs.tell(), runs.at_end()});
                    }
                    ASSERT_EQ(taken.size(), expected.size());
                    for (std::size_t k = 0; k < expected.size(); ++k) {
                        ASSERT_EQ(taken[k].text, expected[k].text) << "piece " << k;
                        ASSERT_EQ(taken[k].offset_after, expected[k].offset_after) << "piece " << k;
                        ASSERT_EQ(taken[k].at_end, expected[k].at_end) << "piece " << k;
                    }
                };
                read_in_runs([&](line_reader &runs, std::vector<blocks::piece_read> &taken) {
                    return runs.read_pieces_in_block(capacity, [&](std::string_view run_piece) {
                        taken.push_back({std::string(run_piece), runs.tell(), runs.at_end()});
                    });
                });
                // With a take that looks two pieces ahead now and then and goes back, which may
                // read another block: the run goes on from the piece after.
                read_in_runs([&](line_reader &runs, std::vector<blocks::piece_read> &taken) {
                    return runs.read_pieces_in_block_while(capacity, [&](std::string_view run_piece) {
                        taken.push_back({std::string(run_piece), runs.tell(), runs.at_end()});
                        if (taken.size() % 3 == 0) {
                            const long long after = runs.tell();
                            std::string_view ahead;
                            for (int k = 0; k < 2 && runs.read_piece(ahead, capacity);)
                                ++k;
                            EXPECT_TRUE(runs.seek(after));
                        }
                        return true;
                    });
                });

                // From the start, and after a few pieces: the rest as the remaining pieces.
                for (std::size_t skipped : {std::size_t{0}, std::size_t{3}, expected.size() / 2}) {
                    line_reader from(rptlink::open_for_reading(path), block);
                    for (std::size_t k = 0; k < skipped && k < expected.size(); ++k)
                        ASSERT_TRUE(from.read_line(line, capacity));
                    rptlink::output_file out(rptlink::unique_file(std::fopen(copy_path.c_str(), "wb")));
                    from.copy_rest_to(out, capacity);
                    ASSERT_TRUE(out.close());
                    std::string rest;
                    for (std::size_t k = skipped; k < expected.size(); ++k)
                        rest += expected[k].text;
                    ASSERT_EQ(rptlink::testing::read_file(copy_path), rest) << "after " << skipped << " pieces";
                }

                // A seek to where a piece starts, inside the block read last or outside it.
                for (std::size_t k = expected.size(); k-- > 0;) {
                    const long long start = k == 0 ? 0 : expected[k - 1].offset_after;
                    ASSERT_TRUE(reader.seek(start));
                    EXPECT_FALSE(reader.at_end());
                    ASSERT_TRUE(reader.read_line(line, capacity));
                    ASSERT_EQ(line, expected[k].text);
                    ASSERT_EQ(reader.tell(), expected[k].offset_after);
                }
            }
        }
    }
}

namespace {

// Bytes with the character looked for at line starts, inside lines, where the pieces of a long
// line start and beside carriage returns, line ends and NUL bytes; the last line without its
// line end.
std::string bytes_with_form_feeds(unsigned seed, std::size_t size)
{
    std::string bytes;
    unsigned state = seed * 2654435761u + 7;
    auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 8; };
    while (bytes.size() < size) {
        switch (next() % 8) {
        case 0: bytes += "\r\n"; break;
        case 1: bytes += '\r'; break;
        case 2: bytes += '\0'; break;
        case 3: bytes += '\f'; break;
        case 4: bytes += std::string(next() % 40, 'y'); break;
        case 5: bytes += "\n\f"; break;
        default: bytes += std::string(next() % 6, 'x'); bytes += '\n'; break;
        }
    }
    return bytes + "\fend";
}

}  // namespace

// The skip to the next piece that starts with a character gives the pieces of the fgets rule
// that start with it, each with the offset where it starts, whatever the block size, and at the
// end stands where reading every piece would.
TEST(LineReader, SkipToAPieceStartingWithACharacterFindsThePiecesOfTheFgetsRule)
{
    scratch_directory dir;
    const std::string path = dir.file("pages.bin");
    for (unsigned seed = 1; seed <= 4; ++seed) {
        write_file(path, bytes_with_form_feeds(seed, 3000), line_ends::lf);
        for (std::size_t capacity : {2u, 3u, 5u, 17u, 134u}) {
            const std::vector<blocks::piece_read> all = blocks::reference_pieces(path, capacity);
            std::vector<std::pair<long long, blocks::piece_read>> expected;
            for (std::size_t k = 0; k < all.size(); ++k)
                if (!all[k].text.empty() && all[k].text.front() == '\f')
                    expected.push_back({k == 0 ? 0 : all[k - 1].offset_after, all[k]});
            ASSERT_GT(expected.size(), 20u);
            for (std::size_t block : {1u, 2u, 3u, 7u, 64u, 256u, 65536u}) {
                SCOPED_TRACE("seed " + std::to_string(seed) + ", capacity " + std::to_string(capacity) + ", block " +
                             std::to_string(block));
                line_reader reader(rptlink::open_for_reading(path), block);
                std::string_view piece;
                rptlink::file_offset start = -1;
                for (const auto &[expected_start, expected_piece] : expected) {
                    ASSERT_TRUE(reader.read_piece_starting_with('\f', piece, capacity, start));
                    ASSERT_EQ(piece, expected_piece.text);
                    ASSERT_EQ(start, expected_start);
                    ASSERT_EQ(reader.tell(), expected_piece.offset_after);
                    ASSERT_EQ(reader.at_end(), expected_piece.at_end);
                }
                EXPECT_FALSE(reader.read_piece_starting_with('\f', piece, capacity, start));
                EXPECT_TRUE(reader.at_end());
                EXPECT_EQ(reader.tell(), all.back().offset_after);
            }
        }
    }
}
