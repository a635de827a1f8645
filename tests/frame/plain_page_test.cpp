/*
 * Checks the exported call that wraps a text in a fixed HTML page and writes it to a given path,
 * returning 1 on success and 0 on failure. Expected pages are put together from head, the text, a
 * line end and tail, then turned into the bytes the platform stores. Separate tests cover an empty
 * text, an existing file and paths that cannot be written.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "rptlink/rptlink.h"
#include "support/fixtures.h"

namespace {

using rptlink::testing::file_exists;
using rptlink::testing::read_file;
using rptlink::testing::scratch_directory;
using rptlink::testing::write_file;

const std::string head =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\n"
    "<HTML>\n"
    "<HEAD>\n"
    "   <TITLE></TITLE>\n"
    "   <META NAME=\"Author\" CONTENT=\"\">\n"
    "   <META NAME=\"GENERATOR\" CONTENT=\"Mozilla/3.01Gold (WinNT; I) [Netscape]\">\n"
    "</HEAD>\n"
    "<BODY><PRE>\n";
const std::string tail = "</PRE></BODY></HTML>\n";

// The page is written in text mode: on Windows every line end reaches the disk as "\r\n".
std::string as_on_disk(const std::string &text)
{
#if defined(_WIN32)
    std::string bytes;
    for (char c : text) {
        // The carriage return goes in before its line end, so "a\n" becomes "a\r\n".
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    return bytes;
#else
    return text;
#endif
}

// Each line has at least 129 characters, so the whole comes to more than 250,000.
std::string long_text()
{
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "  LINE " + std::to_string(i) + std::string(120, '.') + "\n";
    return text;
}

struct page_case {
    const char *name;
    std::string text;
};

// The name alone keeps the long text out of failure messages.
void PrintTo(const page_case &c, std::ostream *out) { *out << c.name; }

class PlainPage : public ::testing::TestWithParam<page_case> {};

TEST_P(PlainPage, WrapsTheTextByteForByte)
{
    scratch_directory dir;
    const std::string path = dir.file("topic.htm");
    const std::string &text = GetParam().text;
    EXPECT_EQ(ruv_extract_create_htm_file(text.c_str(), path.c_str()), 1);
    // The line end after the text is added even when the text has one already: "one line\n" is
    // followed by an empty line before the closing tags.
    EXPECT_EQ(read_file(path), as_on_disk(head + text + "\n" + tail));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PlainPage,
    ::testing::Values(page_case{"TwoLines", "  ITEM P-101\n  DIRECT COST 1,234"},
                      page_case{"TextEndingWithLineEnd", "one line\n"},
                      page_case{"MarkupUnescaped", "<B>A & B</B> \"x\""},
                      page_case{"LongerThanAnyBuffer", long_text()}),
    [](const ::testing::TestParamInfo<page_case> &info) { return std::string(info.param.name); });

TEST(PlainPage, EmptyTextGivesAnEmptyBodyLine)
{
    scratch_directory dir;
    const std::string path = dir.file("empty.htm");
    ASSERT_EQ(ruv_extract_create_htm_file("", path.c_str()), 1);
    EXPECT_EQ(read_file(path), as_on_disk(head + "\n</PRE></BODY></HTML>\n"));
}

TEST(PlainPage, OverwritesAnExistingFile)
{
    scratch_directory dir;
    const std::string path = dir.file("topic.htm");
    // The old content is longer than the new page, so bytes left over from it would make the
    // comparison fail.
    write_file(path, std::string(10000, 'o') + "\n");
    ASSERT_EQ(ruv_extract_create_htm_file("new", path.c_str()), 1);
    EXPECT_EQ(read_file(path), as_on_disk(head + "new\n" + tail));
}

TEST(PlainPage, FailsWhenTheDirectoryDoesNotExist)
{
    scratch_directory dir;
    // The directory itself is absent, and the call does not create it.
    const std::string path = dir.file("no-such-directory") + "/topic.htm";
    EXPECT_EQ(ruv_extract_create_htm_file("text", path.c_str()), 0);
    EXPECT_FALSE(file_exists(path));
    EXPECT_EQ(ruv_extract_create_htm_file("text", nullptr), 0);
}

}  // namespace
