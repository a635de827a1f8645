// The items that got anchors in a written document, counted with its parts read side by side:
// the same counts wherever a part's edge falls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anchor_count.h"
#include "support/fixtures.h"

namespace {

using rptlink::cli::anchor_pattern;
using rptlink::cli::count_anchored_items;

const anchor_pattern chunk{"</pre></div><div class=\"chunk\" id=\"", "\"><pre>", true};

std::string anchor_line(const std::string &name, const char *end = "\n")
{
    return chunk.before + name + chunk.after + end;
}

// A document of anchors among report lines: design data of E001 twice (a second page), of E002
// on a line with CRLF, a summary of E001, bulks of E001 over several pages and of E003 at the end
// without a line end; lines that hold the pattern elsewhere than at their start, an anchor line
// of another tail, and a line longer than the pieces of a small part count nothing. The anchors
// that only one line holds stand together after the first half; a report line of filler bytes
// after them moves the document's middle over them.
std::string document(std::size_t filler = 0)
{
    std::string text = "<html><body>\n";
    const auto report_lines = [&text](int count) {
        for (int i = 0; i < count; ++i)
            text += "  PUMP   CENTRIFUGAL    1.500 KW    " + std::to_string(i) + "\n";
    };
    report_lines(40);
    text += anchor_line("_DD_E001__________REFLUX_PUMP");
    report_lines(30);
    text += " " + anchor_line("_DD_E009__________NOT_AT_A_LINE_START");
    text += std::string(5000, 'x') + anchor_line("_DD_E008__________INSIDE_A_LONG_LINE");
    text += anchor_line("_DD_E001__________REFLUX_PUMP");
    text += chunk.before + "_DD_E007__________OTHER_TAIL\"><p>\n";
    report_lines(25);
    text += anchor_line("_MX_E001__________REFLUX_PUMP");  // the lines that only one anchor holds
    text += anchor_line("_DD_E002__________FEED", "\r\n");
    text += anchor_line("_BK_E003__________GEARBOX");
    text += std::string(filler, ' ') + "\n";
    for (int page = 0; page < 4; ++page) {
        text += anchor_line("_BK_E001__________REFLUX_PUMP");
        report_lines(12);
    }
    text += anchor_line("_BK_E003__________GEARBOX", "");
    return text;
}

TEST(AnchorCount, TheSameCountsInOnePartAndInSeveral)
{
    const rptlink::testing::scratch_directory scratch;
    const std::string path = scratch.file("document.htm");
    const std::vector<std::string_view> kinds{"_DD_", "_MX_", "_BK_"};
    const std::vector<std::size_t> expected{2, 1, 2};  // E001 and E002; E001; E001 and E003
    const std::string text = document();
    rptlink::testing::write_file(path, text, rptlink::testing::line_ends::lf);
    for (std::size_t parts = 1; parts <= 40; ++parts)
        EXPECT_EQ(count_anchored_items(path, chunk, kinds, parts), expected) << parts << " parts";
    EXPECT_EQ(count_anchored_items(path, chunk, kinds), expected);
    // The edge of two parts at every byte of the lines that only one anchor holds, and on
    // either side of them.
    const std::size_t first = text.find(anchor_line("_MX_E001__________REFLUX_PUMP")) - 2;
    const std::size_t last = text.find(anchor_line("_BK_E003__________GEARBOX")) + anchor_line("").size() + 30;
    ASSERT_GE(2 * first, text.size());  // they stand after the first half
    for (std::size_t edge = first; edge <= last; ++edge) {
        const std::size_t filler = 2 * edge - text.size();  // the middle of the longer document at edge
        rptlink::testing::write_file(path, document(filler), rptlink::testing::line_ends::lf);
        EXPECT_EQ(count_anchored_items(path, chunk, kinds, 2), expected) << "two parts, the edge at " << edge;
    }
}

TEST(AnchorCount, NothingWithoutThePatternOrTheDocument)
{
    const rptlink::testing::scratch_directory scratch;
    const std::string path = scratch.file("document.htm");
    rptlink::testing::write_file(path, document(), rptlink::testing::line_ends::lf);
    const std::vector<std::size_t> none{0, 0};
    EXPECT_EQ(count_anchored_items(path, anchor_pattern{"", "\"><pre>", true}, {"_DD_", "_MX_"}, 3), none);
    EXPECT_EQ(count_anchored_items(path, anchor_pattern{}, {"_DD_", "_MX_"}, 3), none);
    EXPECT_EQ(count_anchored_items(scratch.file("missing.htm"), chunk, {"_DD_", "_MX_"}, 3), none);
}

}  // namespace
