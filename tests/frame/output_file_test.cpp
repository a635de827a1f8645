#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "frame/block_writer.h"
#include "frame/files.h"
#include "support/fixtures.h"

namespace {

using rptlink::file_copy;
using rptlink::output_file;
using rptlink::testing::read_file;
using rptlink::testing::scratch_directory;
using rptlink::testing::write_file;

output_file binary_file(const std::string &path, std::size_t buffer = output_file::buffer_size, const char *mode = "wb")
{
    return output_file(rptlink::unique_file(std::fopen(path.c_str(), mode)), buffer);
}

// Text of several blocks of a document's buffer, in lines.
std::string document_text(std::size_t blocks)
{
    std::string text;
    for (int i = 0; text.size() < blocks * output_file::document_buffer_size; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

// Writes text in pieces of a short line's length, as a document's scan writes.
void write_in_pieces(output_file &out, std::string_view text)
{
    for (std::size_t at = 0; at < text.size(); at += 61)
        out.write(text.substr(at, 61));
}

// Short and long writes, across the writer's buffer of each size, arrive whole and in order; a file
// appended by the system's copy stands between what was written before and after it.
TEST(OutputFile, WritesAndAppendedFilesArriveInOrder)
{
    scratch_directory dir;
    const std::string path = dir.file("out.txt");
    const std::string appended_path = dir.file("appended.txt");
    const std::string appended(100000, 'a');
    write_file(appended_path, appended, rptlink::testing::line_ends::lf);

    for (const std::size_t buffer : {output_file::buffer_size, output_file::document_buffer_size, std::size_t{7}}) {
        std::string expected;
        output_file out = binary_file(path, buffer);
        for (int i = 0; i < 5000; ++i) {
            const std::string piece = std::to_string(i) + "\n";
            out.write(piece);
            expected += piece;
        }
        const std::string large(3 * buffer + 17, 'x');
        out.write(large);
        expected += large;
        out.write("before\n");
        expected += "before\n";
        const file_copy copied = out.append_file(appended_path);
        EXPECT_NE(copied, file_copy::failed);
        if (copied == file_copy::done)
            expected += appended;
        out.write("after\n");
        expected += "after\n";
        ASSERT_TRUE(out.close());
        EXPECT_EQ(read_file(path), expected) << "buffer of " << buffer;
    }
}

// The appended file arrives whole, byte for byte, wherever the document's end lies within a page,
// when it is larger than one block of the copy's, and into a file opened for appending, which
// takes no writes at places.
TEST(OutputFile, AppendedFileArrivesWholeWhereverTheDocumentEnds)
{
    scratch_directory dir;
    const std::string path = dir.file("out.txt");
    const std::string appended_path = dir.file("appended.txt");
    const std::string appended = document_text(2) + "last line without its end";
    write_file(appended_path, appended, rptlink::testing::line_ends::lf);

    struct append_case {
        std::size_t before;
        const char *mode;
    };
    for (const append_case c : {append_case{0, "wb"}, append_case{4096, "wb"}, append_case{4097, "wb"},
                                append_case{65535, "wb"}, append_case{4097, "ab"}}) {
        output_file out = binary_file(path, output_file::document_buffer_size, c.mode);
        const std::string head(c.before, 'h');
        out.write(head);
        const file_copy copied = out.append_file(appended_path);
        out.write("tail\n");
        ASSERT_TRUE(out.close());
        ASSERT_NE(copied, file_copy::failed);
        EXPECT_EQ(read_file(path), head + (copied == file_copy::done ? appended : "") + "tail\n")
            << c.before << " characters before, mode " << c.mode;
        std::remove(path.c_str());
    }
}

// A document's file whose blocks its own thread writes: given up without close() (as when an
// exception leaves its scope), it still holds everything written to it, in order.
TEST(OutputFile, DocumentGivenUpWithoutCloseHoldsAllItsBlocks)
{
    scratch_directory dir;
    const std::string path = dir.file("out.txt");
    const std::string text = document_text(3) + "the last, short block\n";
    {
        output_file out = binary_file(path, output_file::document_buffer_size);
        write_in_pieces(out, text);
    }
    EXPECT_EQ(read_file(path), text);
}

#if defined(__linux__)
// A write that the system refuses is told at close, also when the file's own thread made it, and
// a copy into such a file breaks off as failed.
TEST(OutputFile, RefusedWritesAreToldAtClose)
{
    scratch_directory dir;
    const std::string appended_path = dir.file("appended.txt");
    write_file(appended_path, document_text(2), rptlink::testing::line_ends::lf);
    for (const std::size_t buffer : {output_file::buffer_size, output_file::document_buffer_size}) {
        output_file blocks = binary_file("/dev/full", buffer);
        ASSERT_TRUE(blocks);
        write_in_pieces(blocks, document_text(3));
        EXPECT_FALSE(blocks.close()) << "buffer of " << buffer;

        output_file copy = binary_file("/dev/full", buffer);
        EXPECT_EQ(copy.append_file(appended_path), file_copy::failed);
        EXPECT_FALSE(copy.close());
    }
}
#endif

// Plain text reads back line by line as it was written; a carriage return or a NUL byte, in a
// short write or a long one, in the first block of a document's file or its last, makes it not so.
TEST(OutputFile, TellsWhetherItsTextIsPlain)
{
    scratch_directory dir;
    struct text_case {
        std::string text;
        bool plain;
    };
    const std::string long_plain = document_text(2);
    for (const std::size_t buffer : {output_file::buffer_size, output_file::document_buffer_size}) {
        for (const text_case &c : {text_case{"line\nnext\n", true}, text_case{"line\r\nnext\n", false},
                                   text_case{std::string("nul\0byte", 8), false}, text_case{long_plain, true},
                                   text_case{long_plain + "\r", false}, text_case{"\r" + long_plain, false}}) {
            for (const bool in_pieces : {false, true}) {
                output_file out = binary_file(dir.file("plain.txt"), buffer);
                out.write("start\n");
                if (in_pieces)
                    write_in_pieces(out, c.text);
                else
                    out.write(c.text);
                out.write("end\n");
                ASSERT_TRUE(out.close());
                EXPECT_EQ(out.holds_plain_text(), c.plain)
                    << c.text.substr(0, 20) << ", buffer of " << buffer << (in_pieces ? ", in pieces" : "");
            }
        }
    }
}

// The thread of a document's file writes the blocks handed over in turn, each whole, gives back a
// block to fill each time, tells what its writes came to once settled, and writes the block in
// hand before it ends.
TEST(BlockWriter, WritesTheBlocksInTurnAndTellsWhatTheyCameTo)
{
    scratch_directory dir;
    const std::string path = dir.file("blocks.txt");
    constexpr std::size_t capacity = 64 * 1024;
    struct block_case {
        char fill;
        std::size_t size;
    };
    std::string expected;
    {
        rptlink::unique_file file(std::fopen(path.c_str(), "wb"));
        ASSERT_TRUE(file);
        {
            std::unique_ptr<rptlink::block_writer> writer = rptlink::block_writer::start(file.get(), capacity);
            ASSERT_TRUE(writer);
            auto block = std::make_unique<char[]>(capacity);
            for (const block_case c : {block_case{'a', capacity}, block_case{'b', 17}, block_case{'\r', 3},
                                       block_case{'c', capacity - 1}, block_case{'d', capacity}}) {
                std::memset(block.get(), c.fill, c.size);
                expected.append(c.size, c.fill);
                writer->hand_over(block, c.size);
                ASSERT_TRUE(block);
            }
            const rptlink::block_writer::outcome outcome = writer->settle();
            EXPECT_TRUE(outcome.written);
            EXPECT_FALSE(outcome.plain);
            std::memset(block.get(), 'e', 100);
            expected.append(100, 'e');
            writer->hand_over(block, 100);
        }
    }
    EXPECT_EQ(read_file(path), expected);
#if defined(__linux__)
    rptlink::unique_file full(std::fopen("/dev/full", "wb"));
    ASSERT_TRUE(full);
    std::setvbuf(full.get(), nullptr, _IONBF, 0);
    std::unique_ptr<rptlink::block_writer> writer = rptlink::block_writer::start(full.get(), capacity);
    ASSERT_TRUE(writer);
    auto block = std::make_unique<char[]>(capacity);
    std::memset(block.get(), 'x', capacity);
    writer->hand_over(block, capacity);
    EXPECT_FALSE(writer->settle().written);
#endif
}

}  // namespace
