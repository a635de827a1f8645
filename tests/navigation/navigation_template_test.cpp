// The navigation template cut into its pieces.
#include <gtest/gtest.h>

#include <string>

#include "frame/line_reader.h"
#include "navigation/navigation_state.h"
#include "navigation/navigation_template.h"
#include "navigation_fixtures.h"

namespace {

using namespace rptlink;
using namespace rptlink::testing;
using namespace rptlink::testing::navigation;

// Each test writes a template text to a scratch file, has it cut by read_nav_template and compares
// the pieces exactly, line ends included. The fixture is built anew for each test, so no template
// file carries over between tests.
class NavigationTemplate : public ::testing::Test {
protected:
    // The pieces come in by value and go out as the result, so a test can start from pieces
    // already filled and see what a second template leaves alone, while its own copy stays
    // unchanged. Each call writes the same file name again.
    nav_template_pieces read(const std::string &text, nav_template_pieces pieces = {})
    {
        const std::string path = directory.file("template.htm");
        write_file(path, text);
        line_reader reader = line_reader::open(path);
        read_nav_template(reader, pieces);
        return pieces;
    }
    scratch_directory directory;
};

TEST_F(NavigationTemplate, CutsEveryPiece)
{
    const nav_template_pieces pieces = read(page_template);
    EXPECT_EQ(pieces.h1_start, h1_start);
    EXPECT_EQ(pieces.header1, "<h>_HEADER1_|_TARGET_NAME_</h>\n");
    EXPECT_EQ(pieces.s1_start, s1_start);
    EXPECT_EQ(pieces.sub1, "<li><a href=\"#_TARGET_NAME_\">_SUB1_</a>\n");
    EXPECT_EQ(pieces.s1_end, s1_end);
    EXPECT_EQ(pieces.s2_start, s2_start);
    EXPECT_EQ(pieces.sub2, "<li><a href=\"#_TARGET_NAME_\">_SUB2_</a>\n");
    EXPECT_EQ(pieces.s2_end, s2_end);
    EXPECT_EQ(pieces.h1_end, h1_end);
    EXPECT_EQ(pieces.leaf1, "<h3 id=\"_DEST_\">_LEAF1_</h3>\n");
    EXPECT_EQ(pieces.topic_start, "<!START \"_TOPIC_\">\n");
    EXPECT_EQ(pieces.topic_end, "<!END \"_TOPIC_\">\n");
    // The page template has no "<!TO" line, so this piece keeps its initial empty text.
    EXPECT_EQ(pieces.topic_ref, "");
    EXPECT_EQ(pieces.design_start, design_start);
    // A row of one line has only its own line end, as the added one starts with a piece's second
    // line.
    EXPECT_EQ(pieces.design_row, row_piece + "\n");
    EXPECT_EQ(pieces.design_end, design_end);
    EXPECT_EQ(pieces.final_block, final_block);
}

TEST_F(NavigationTemplate, MultiLinePiecesGetALineEndAfterEveryLineButTheirFirst)
{
    const nav_template_pieces pieces = read(lines({
        "<table>_DESIGN_TABLE_START_",
        "<thead>",
        "<tbody>_DESIGN_BODY_START_",
        "<!-- rows -->",
        "<TR><td>_LEAF1_</td>",
        "<td>_ITEM_NUM_</td></TR>",
        "</tbody>",
        "</table>_DESIGN_TABLE_END_ _FINAL_",
        "</html>",
    }));
    EXPECT_EQ(pieces.design_start, "<table>_DESIGN_TABLE_START_\n<thead>\n\n<tbody>_DESIGN_BODY_START_\n\n<!-- rows -->\n\n");
    // The row starts at the "<TR>" line, which gets no added line end; its second line does. The
    // comment line before it still belongs to the start piece.
    EXPECT_EQ(pieces.design_row, "<TR><td>_LEAF1_</td>\n<td>_ITEM_NUM_</td></TR>\n\n");
    EXPECT_EQ(pieces.design_end, "</tbody>\n\n</table>_DESIGN_TABLE_END_ _FINAL_\n\n");
    // The region's last line is the one the final piece starts with.
    EXPECT_EQ(pieces.final_block, "</table>_DESIGN_TABLE_END_ _FINAL_\n\n</html>\n\n");
    EXPECT_EQ(pieces.leaf1, "") << "markers inside the region are not single-line pieces";
}

TEST_F(NavigationTemplate, TopicLinesFillTheFirstKindTheyHold)
{
    const nav_template_pieces pieces = read(lines({
        "<!TO <!START \"_TOPIC_\">",
        "<!START \"_TOPIC_\"> <!END",
        "<!END \"_TOPIC_\">",
        "<!START without the token",
    }));
    // The line holds both "<!TO" and "<!START", and the reference kind is tried first, so the
    // start piece does not get it.
    EXPECT_EQ(pieces.topic_ref, "<!TO <!START \"_TOPIC_\">\n");
    // Start is tried before end in the same way. The fourth line lacks "_TOPIC_" and is passed
    // over; otherwise, as the later line, it would have replaced this text.
    EXPECT_EQ(pieces.topic_start, "<!START \"_TOPIC_\"> <!END\n");
    EXPECT_EQ(pieces.topic_end, "<!END \"_TOPIC_\">\n");
}

TEST_F(NavigationTemplate, OneLineFillsEveryPieceItMarksAndTheLastLineOfAKindWins)
{
    const nav_template_pieces pieces = read(lines({"_H1_START_ first", "_H1_START_ _H1_END_ _LEAF1_ <title>_TITLE_"}));
    const std::string both = "_H1_START_ _H1_END_ _LEAF1_ <title>_TITLE_\n";
    // The second line replaces the first rather than being appended to it.
    EXPECT_EQ(pieces.h1_start, both);
    EXPECT_EQ(pieces.h1_end, both);
    EXPECT_EQ(pieces.leaf1, both);
}

TEST_F(NavigationTemplate, PiecesATemplateLacksKeepTheirContentButTheTableEndStartsEmpty)
{
    nav_template_pieces earlier = read(page_template);
    const nav_template_pieces pieces = read(lines({"<nav>_H1_START_ again", "_DESIGN_TABLE_START_ _DESIGN_BODY_START_",
                                                   "<TR></TR>", "_DESIGN_TABLE_END_"}),
                                            earlier);
    EXPECT_EQ(pieces.h1_start, "<nav>_H1_START_ again\n");
    EXPECT_EQ(pieces.sub1, earlier.sub1);
    EXPECT_EQ(pieces.final_block, final_block);
    // Both markers stand on one line, so that line is the whole start piece and no added line end
    // follows.
    EXPECT_EQ(pieces.design_start, "_DESIGN_TABLE_START_ _DESIGN_BODY_START_\n");
    EXPECT_EQ(pieces.design_row, "<TR></TR>\n");
    // Lines are appended to the end piece, so without being emptied first it would still begin
    // with the earlier template's table end.
    EXPECT_EQ(pieces.design_end, "_DESIGN_TABLE_END_\n\n");
}

TEST_F(NavigationTemplate, ATemplateThatEndsAfterTheBodyStartLineTakesNoFinalPiece)
{
    // The inner read finishes before the outer one writes its template, so the shared file name
    // does no harm.
    const nav_template_pieces pieces =
        read(lines({"<table>_DESIGN_TABLE_START_", "<tbody>_DESIGN_BODY_START_"}), read(page_template));
    EXPECT_EQ(pieces.design_start, "<table>_DESIGN_TABLE_START_\n<tbody>_DESIGN_BODY_START_\n\n");
    EXPECT_EQ(pieces.design_end, design_end) << "the region's end was not reached";
    EXPECT_EQ(pieces.final_block, final_block);
}

TEST_F(NavigationTemplate, LongLinesArriveInPiecesOf511Characters)
{
    // The first line has 607 characters: a piece of 511 "x", then one of 89 "x" and the marker. In
    // the second line, 508 "y" leave room for only "_SU" in the first piece, and "B1_" falls into
    // the next.
    const std::string long_line = std::string(600, 'x') + "_LEAF1_";
    const nav_template_pieces pieces = read(lines({long_line, std::string(508, 'y') + "_SUB1_"}));
    // The marker lies in the second piece of the first line; the second line's marker is cut
    // across its pieces and not found.
    EXPECT_EQ(pieces.leaf1, std::string(89, 'x') + "_LEAF1_\n");
    EXPECT_EQ(pieces.sub1, "");
}

}  // namespace
