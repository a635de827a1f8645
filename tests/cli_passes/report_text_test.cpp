// The command line's decision of what a report is written in, the parts of a file read side by
// side: the same decision wherever the first byte beyond ASCII, a sequence or a part's edge falls.
#include <gtest/gtest.h>

#include <string>

#include "encoding.h"
#include "support/fixtures.h"

namespace {

using rptlink::cli::code_page_named;
using rptlink::cli::report_text;
using rptlink::cli::report_text_of;

struct text_case {
    const char *what;
    std::string text;
    bool ascii, utf8;
};

std::string ascii_text(std::size_t size)
{
    std::string text;
    while (text.size() < size)
        text += "  EQUIPMENT DESIGN DATA      ITEM NO.  42\n";
    text.resize(size);
    return text;
}

// The text with piece written over it at offset.
std::string with_at(std::string text, std::size_t offset, const std::string &piece)
{
    text.replace(offset, piece.size(), piece);
    return text;
}

constexpr std::size_t block = 1 << 20;  // what one read takes
const std::string e_acute = "\xC3\xA9", euro = "\xE2\x82\xAC", latin1_e_acute = "\xE9";

std::vector<text_case> cases()
{
    const std::size_t size = 3 * block + 1000;  // three parts: their edges at about 1 MB and 2 MB
    const std::size_t edge = size / 3;          // the first part's end
    std::vector<text_case> all{
        {"empty", "", true, true},
        {"plain ASCII", ascii_text(size), true, true},
        {"a sequence across the first part's edge", with_at(ascii_text(size), edge - 1, e_acute), false, true},
        {"a sequence across a read's edge", with_at(ascii_text(size), block - 2, euro), false, true},
        {"a sequence in the last part only", with_at(ascii_text(size), size - 10, euro), false, true},
        {"a code page byte in the last part after a valid sequence in the first",
         with_at(with_at(ascii_text(size), 5, e_acute), size - 10, latin1_e_acute), false, false},
        {"a code page byte in the middle part", with_at(ascii_text(size), edge + 7, latin1_e_acute), false, false},
        {"a code page byte just before the first part's edge", with_at(ascii_text(size), edge - 1, latin1_e_acute),
         false, false},
        {"a sequence cut by the file's end", ascii_text(size) + "\xE2\x82", false, false},
        {"a lone continuation byte at the start of the second part",
         with_at(ascii_text(size), edge, "\x80"), false, false},
    };
    // Every place in the words of 32 and 8 bytes that the plain ASCII is read in.
    for (std::size_t at = 60; at < 100; ++at) {
        all.push_back({"a sequence in a word", with_at(ascii_text(100), at, e_acute), false, true});
        all.push_back({"a code page byte in a word", with_at(ascii_text(100), at, latin1_e_acute), false, false});
    }
    return all;
}

TEST(ReportText, TheSameDecisionInOnePartAndInSeveral)
{
    const rptlink::testing::scratch_directory scratch;
    const auto &otherwise = *code_page_named("windows-1252");
    for (const text_case &each : cases()) {
        const std::string path = scratch.file("report.txt");
        rptlink::testing::write_file(path, each.text, rptlink::testing::line_ends::lf);
        for (std::size_t parts : {1, 2, 3, 7}) {
            const report_text found = report_text_of(path, otherwise, parts);
            EXPECT_EQ(found.ascii, each.ascii) << each.what << ", " << parts << " parts";
            EXPECT_EQ(found.encoding.is_utf8(), each.utf8) << each.what << ", " << parts << " parts";
        }
        EXPECT_EQ(rptlink::cli::is_valid_utf8(each.text), each.utf8) << each.what;
        EXPECT_EQ(rptlink::cli::is_ascii(each.text), each.ascii) << each.what;
    }
}

TEST(ReportText, AMissingReportReadsAsPlainAscii)
{
    const rptlink::testing::scratch_directory scratch;
    const report_text found = report_text_of(scratch.file("missing.txt"), *code_page_named("windows-1252"));
    EXPECT_TRUE(found.ascii);
    EXPECT_TRUE(found.encoding.is_utf8());
}

}  // namespace
