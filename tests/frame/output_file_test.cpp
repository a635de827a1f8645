#include <gtest/gtest.h>

#include <string>

#include "frame/files.h"
#include "support/fixtures.h"

namespace {

using rptlink::file_copy;
using rptlink::output_file;
using rptlink::testing::read_file;
using rptlink::testing::scratch_directory;
using rptlink::testing::write_file;

output_file binary_file(const std::string &path, std::size_t buffer = output_file::buffer_size)
{
    return output_file(rptlink::unique_file(std::fopen(path.c_str(), "wb")), buffer);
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

// The appended file arrives whole, byte for byte, whether the document's end lies at a page
// boundary (where the system may copy whole pages) or not (where it goes through a buffer), and
// when it is larger than one block of that buffer.
TEST(OutputFile, AppendedFileArrivesWholeWhereverTheDocumentEnds)
{
    scratch_directory dir;
    const std::string path = dir.file("out.txt");
    const std::string appended_path = dir.file("appended.txt");
    std::string appended;
    for (int i = 0; appended.size() < 2500000; ++i)
        appended += "line " + std::to_string(i) + "\n";
    write_file(appended_path, appended, rptlink::testing::line_ends::lf);

    for (const std::size_t before : {std::size_t{0}, std::size_t{4096}, std::size_t{4097}, std::size_t{65535}}) {
        output_file out = binary_file(path, output_file::document_buffer_size);
        const std::string head(before, 'h');
        out.write(head);
        const file_copy copied = out.append_file(appended_path);
        out.write("tail\n");
        ASSERT_TRUE(out.close());
        ASSERT_NE(copied, file_copy::failed);
        EXPECT_EQ(read_file(path), head + (copied == file_copy::done ? appended : "") + "tail\n")
            << before << " characters before";
    }
}

// Plain text reads back line by line as it was written; a carriage return or a NUL byte, in a
// short write or a long one, makes it not so.
TEST(OutputFile, TellsWhetherItsTextIsPlain)
{
    scratch_directory dir;
    struct text_case {
        std::string text;
        bool plain;
    };
    const std::string long_plain(2 * output_file::buffer_size, 'y');
    for (const text_case &c : {text_case{"line\nnext\n", true}, text_case{"line\r\nnext\n", false},
                               text_case{std::string("nul\0byte", 8), false}, text_case{long_plain, true},
                               text_case{long_plain + "\r", false}}) {
        output_file out = binary_file(dir.file("plain.txt"));
        out.write("start\n");
        out.write(c.text);
        out.write("end\n");
        ASSERT_TRUE(out.close());
        EXPECT_EQ(out.holds_plain_text(), c.plain) << c.text.substr(0, 20);
    }
}

}  // namespace
