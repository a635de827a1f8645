/*
 * Checks how ruxhtml_get_templates cuts an HTML template into the pieces held in
 * rptlink::item_html_templates. A test writes its template to a scratch file, reads it through a
 * stream and compares the pieces and the return value. The pieces are shared state that outlives a
 * read, so the fixture empties them around each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "item_document/item_document_state.h"
#include "rptlink/rptlink.h"
#include "support/fixtures.h"

namespace {

using rptlink::item_html_template_pieces;
using rptlink::testing::lines;
using rptlink::testing::scratch_directory;
using rptlink::testing::write_file;

struct file_closer {
    void operator()(std::FILE *file) const { std::fclose(file); }
};

class TemplatePieces : public ::testing::Test {
protected:
    void SetUp() override { pieces() = {}; }
    void TearDown() override { pieces() = {}; }

    static item_html_template_pieces &pieces() { return *rptlink::item_html_templates; }

    // Reads a template through a stream opened here, as a host opens it.
    int read(const std::string &text)
    {
        const std::string path = scratch_.file("template.htm");
        write_file(path, text);
        std::unique_ptr<std::FILE, file_closer> stream(std::fopen(path.c_str(), "r"));
        return ruxhtml_get_templates(stream.get());
    }

    scratch_directory scratch_;
};

// The line between the table's end and _FINAL_ belongs to no piece, and the first row stands
// before the body marker, so it has to stay in links_start.
const std::string full_template = lines({
    "<html><head><title>_TITLE_</title>",
    "<a name=\"_DEST_PAGE_\"></a>",
    "<a name=\"_DEST_BULK_\"></a>",
    "<table> _LINKS_TABLE_START_",
    "<tr><th>head</th></tr>",
    "<!-- _LINKS_BODY_START_ -->",
    "<tbody>",
    "<TR><td>_LEAF1_</td>",
    "<td>_ITEM_NUM_</td>",
    "</TR>",
    "</tbody>",
    "</table> _LINKS_TABLE_END_",
    "unused",
    "<pre> _FINAL_",
    "</pre></html>",
});

TEST_F(TemplatePieces, EachRegionBecomesItsPiece)
{
    EXPECT_EQ(read(full_template), 0);  // the final piece ends on a failed read after its last line
    EXPECT_EQ(pieces().dest_page, "<a name=\"_DEST_PAGE_\"></a>\n");
    EXPECT_EQ(pieces().dest_bulk, "<a name=\"_DEST_BULK_\"></a>\n");
    EXPECT_EQ(pieces().links_start, "<table> _LINKS_TABLE_START_\n<tr><th>head</th></tr>\n<!-- _LINKS_BODY_START_ -->\n<tbody>\n");
    EXPECT_EQ(pieces().links_row, "<TR><td>_LEAF1_</td>\n<td>_ITEM_NUM_</td>\n</TR>\n");
    EXPECT_EQ(pieces().links_end, "</tbody>\n</table> _LINKS_TABLE_END_\n");
    // Each line of the final block gets a line end on top of its own, unlike the lines of the
    // other pieces.
    EXPECT_EQ(pieces().final_block, "<pre> _FINAL_\n\n</pre></html>\n\n");
}

TEST_F(TemplatePieces, MarkersOnOneLineAndAFinalLineWithoutItsLineEnd)
{
    // The last line has no line end, and the read returns nonzero, where full_template gave 0.
    EXPECT_NE(read("_LINKS_TABLE_START_ _LINKS_BODY_START_\n<TR>_LEAF1_</TR>\n_LINKS_TABLE_END_ _FINAL_\nend"), 0);
    EXPECT_EQ(pieces().links_start, "_LINKS_TABLE_START_ _LINKS_BODY_START_\n");
    EXPECT_EQ(pieces().links_row, "<TR>_LEAF1_</TR>\n");
    EXPECT_EQ(pieces().links_end, "_LINKS_TABLE_END_ _FINAL_\n");
    // The line with both markers goes into links_end and final_block; "end" had no line end and
    // gets just the added one.
    EXPECT_EQ(pieces().final_block, "_LINKS_TABLE_END_ _FINAL_\n\nend\n");
}

TEST_F(TemplatePieces, PiecesATemplateLacksKeepWhatAnEarlierReadStored)
{
    read(full_template);
    // A copy, because pieces() refers to the object that the next read changes.
    const item_html_template_pieces earlier = pieces();
    EXPECT_NE(read(lines({"<title>_TITLE_</title>", "<p id=\"_DEST_PAGE_\"></p>", "no other region"})), 0);
    EXPECT_EQ(pieces().dest_page, "<p id=\"_DEST_PAGE_\"></p>\n");
    EXPECT_EQ(pieces().dest_bulk, earlier.dest_bulk);
    EXPECT_EQ(pieces().links_start, earlier.links_start);
    EXPECT_EQ(pieces().links_row, earlier.links_row);
    EXPECT_EQ(pieces().links_end, earlier.links_end);
    EXPECT_EQ(pieces().final_block, earlier.final_block);
    // A links region always starts its end piece afresh.
    read(lines({"_LINKS_TABLE_START_ _LINKS_BODY_START_", "<TR></TR>"}));
    EXPECT_EQ(pieces().links_end, "");
}

TEST_F(TemplatePieces, NoStreamReadsNothing)
{
    EXPECT_EQ(ruxhtml_get_templates(nullptr), 0);
    // A complete read returns 0 too, so the piece still empty from SetUp shows that nothing was
    // stored.
    EXPECT_EQ(pieces().links_row, "");
}

}  // namespace
