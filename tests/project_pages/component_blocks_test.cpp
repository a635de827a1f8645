/*
 * Checks the walk that takes component blocks out of a report one call at a time, and
 * get_comp_num, which takes a component number from fixed columns of a line. A test of the walk
 * builds a report, opens it through the fixture and has read_all gather the number, totals and
 * text of each block, to be compared with the lines it was built from. The reader's position
 * carries the walk from one call to the next, as each call gets a fresh scan. A call that finds no
 * block has to leave that position unchanged.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "frame/line_reader.h"
#include "project_pages/component_blocks.h"
#include "rptlink/rptlink.h"
#include "support/fixtures.h"

namespace {

using rptlink::component_block_outcome;
using rptlink::testing::at_column;
using rptlink::testing::block_text;
using rptlink::testing::component_table;
using rptlink::testing::dash_line;
using rptlink::testing::data_line;
using rptlink::testing::host_line_ends;
using rptlink::testing::line_offset;
using rptlink::testing::lines;
using rptlink::testing::scratch_directory;
using rptlink::testing::table_rule;
using rptlink::testing::total_line;
using rptlink::testing::write_file;

using block = std::vector<std::string>;

// One block as the scan gave it. The totals are the two figures of the total line, without their
// blanks and with a line end between them, or empty when the block has no total line.
struct read_block {
    unsigned number;
    std::string totals;
    std::string text;
};

class ComponentBlocks : public ::testing::Test {
protected:
    // The report is kept in text as well, since the bound in read_all and the line offsets are
    // worked out from it. The assertion leaves only this function when the file does not open; the
    // calling test goes on.
    void open(const std::string &report)
    {
        text = report;
        write_file(path, report);
        reader = rptlink::line_reader::open(path);
        ASSERT_TRUE(reader);
    }

    // Every block, call by call, until the reader says there is none.
    std::vector<read_block> read_all()
    {
        std::vector<read_block> blocks;
        // Each block found must move the reader forward, so there can be no more blocks than
        // characters in the report. A scan that stayed in place would end in a failure here
        // instead of an endless loop, as EXPECT_GT does not stop the walk.
        for (std::size_t calls = 0; calls <= text.size(); ++calls) {
            rptlink::component_block_scan scan;
            const rptlink::file_offset before = reader.tell();
            if (rptlink::scan_next_component_block(reader, scan) != component_block_outcome::block) {
                EXPECT_EQ(scan.block_text, "1");
                EXPECT_EQ(scan.component_text, "");
                EXPECT_EQ(reader.tell(), before);  // left where the call began
                return blocks;
            }
            EXPECT_GT(reader.tell(), before);
            blocks.push_back({scan.component_number, scan.component_text, scan.block_text});
        }
        ADD_FAILURE() << "the walk does not end";
        return blocks;
    }

    // Lines count from zero. The host's line ends are used because the reader's position is one in
    // the file, which can hold more bytes than text.
    long offset(std::size_t line) const { return line_offset(text, line, host_line_ends); }

    // Declared before path, whose initializer uses it: members are set up in the order of their
    // declaration.
    scratch_directory dir;
    std::string path = dir.file("project.rpt");
    std::string text;
    rptlink::line_reader reader{rptlink::unique_file()};
};

bool operator==(const read_block &a, const read_block &b)
{
    return a.number == b.number && a.totals == b.totals && a.text == b.text;
}

void PrintTo(const read_block &b, std::ostream *out) { *out << b.number << " [" << b.totals << "] " << b.text; }

const block vessel{dash_line("201"), data_line("SHELL   CS   12 MM"), data_line("HEADS   CS   14 MM"),
                   total_line("125,000", "1200")};
const block exchanger{dash_line(" 202", "EXCHANGER  SS"), data_line("TUBES   SS   2 MM"), data_line("BUNDLE  SS"),
                      data_line("SHELL   CS"), total_line("98,500", " 640")};
const block only_total{dash_line("203"), total_line("7,000", "80")};
const block short_block{dash_line("204"), data_line("SUPPORT  CS"), total_line("3,500", "40")};
const block without_total{dash_line("205"), data_line("NOZZLES  SS"), data_line("FLANGES  SS"),
                          data_line("GASKETS"), data_line("BOLTS")};

struct table_case {
    const char *name;
    std::vector<block> blocks;
    std::vector<read_block> expected;
    std::string after_table = lines({"", "  END OF APPENDIX"});
};

void PrintTo(const table_case &c, std::ostream *out) { *out << c.name; }

class ComponentTables : public ComponentBlocks, public ::testing::WithParamInterface<table_case> {};

TEST_P(ComponentTables, GiveEveryBlockOnce)
{
    open(lines({"\f", "  APPENDIX B - COMPONENT DESIGN DATA", ""}) + component_table(GetParam().blocks) +
         GetParam().after_table);
    EXPECT_EQ(read_all(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, ComponentTables,
    ::testing::Values(
        // The first block opens at the table heading, the others at the rule that closed the block
        // before them.
        table_case{"HeadingThenRules",
                   {vessel, exchanger},
                   {{201, "125,000\n1200", block_text(vessel)}, {202, "98,500\n640", block_text(exchanger)}}},
        // A first block of its dash line and its total alone.
        table_case{"FirstBlockOnlyItsTotal",
                   {only_total, vessel, exchanger},
                   {{203, "7,000\n80", block_text(only_total)},
                    {201, "125,000\n1200", block_text(vessel)},
                    {202, "98,500\n640", block_text(exchanger)}}},
        // A short block (its rule is the third line after the opening rule) and the block after it.
        table_case{"ShortBlockBetweenOthers",
                   {vessel, short_block, exchanger},
                   {{201, "125,000\n1200", block_text(vessel)},
                    {204, "3,500\n40", block_text(short_block)},
                    {202, "98,500\n640", block_text(exchanger)}}},
        // The table's last block, short, followed by a page line or the report's end within the
        // four lines after its first.
        table_case{"ShortBlockLastBeforeAPageLine",
                   {vessel, short_block},
                   {{201, "125,000\n1200", block_text(vessel)}, {204, "3,500\n40", block_text(short_block)}},
                   lines({"\f", "  NEXT PAGE"})},
        table_case{"ShortBlockLastInTheReport",
                   {vessel, only_total},
                   {{201, "125,000\n1200", block_text(vessel)}, {203, "7,000\n80", block_text(only_total)}},
                   ""},
        table_case{"BlockWithoutTotal",
                   {without_total, vessel},
                   {{205, "", block_text(without_total)}, {201, "125,000\n1200", block_text(vessel)}}},
        table_case{"NoBlocks", {}, {}}));

// The five lines must hold a dash line, first or further down, and a line of forty characters or
// more, but no page line. The dash line has 17 characters and so cannot serve as both. Each case
// gives exactly five lines, and the closing rule comes after them.
TEST_F(ComponentBlocks, RuleWithoutTheTableHeadingOpensABlockWhenItsNextFiveLinesHoldOne)
{
    struct opening_case {
        const char *name;
        std::vector<std::string> after_rule;
        bool opens;
    };
    const std::string dash = dash_line("301", "PUMP");  // 17 characters
    const std::vector<opening_case> cases{
        {"DashLineAndForty", {dash, data_line("CASING CS"), "  x", "  y", total_line("1", "2")}, true},
        {"DashLineFurtherDown", {data_line("CASING CS"), dash, total_line("1", "2"), "  x", "  y"}, true},
        {"UnderFortyCharacters", {dash, "  a", "  b", "  c", "  d"}, false},
        {"NoDashLine", {data_line("CASING CS"), data_line("IMPELLER CS"), "  x", "  y", "  z"}, false},
        {"PageLineAmongThem", {dash, "  a", "\f", total_line("1", "2"), "  y"}, false},
        {"PageLineAfterTheRule", {"\f" + dash.substr(1), data_line("CASING CS"), total_line("1", "2"), "  x", "  y"},
         false},
    };
    for (const opening_case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string report = lines({"  BEFORE THE TABLE", table_rule});
        for (const std::string &line : c.after_rule)
            report += line + "\n";
        report += table_rule + "\n";
        open(report);
        const std::vector<read_block> blocks = read_all();
        ASSERT_EQ(blocks.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(blocks[0].number, 301u);
            EXPECT_EQ(blocks[0].totals, "1\n2");
            // The block starts right after the rule even when the dash line is the second line,
            // and lines after the total line still belong to it, up to the closing rule.
            EXPECT_EQ(blocks[0].text, block_text(c.after_rule));
        }
    }
}

TEST_F(ComponentBlocks, BlockCutOffByTheEndOfTheReportIsNone)
{
    // The rule that closes the first block could open a second one, and five lines follow it, but
    // the report ends before another rule. The scan must then give no block rather than the part
    // it has seen.
    open(component_table({vessel}) + lines({dash_line("206"), data_line("LINING  RUBBER"), "  x", "  y", "  z"}));
    std::vector<read_block> blocks = read_all();
    ASSERT_EQ(blocks.size(), 1u);
    // The call that finds no complete block leaves the reader after the first block's last line.
    EXPECT_EQ(reader.tell(), offset(5 + 3));
}

TEST_F(ComponentBlocks, BlockLinesAreCollectedAsTheReportHasThem)
{
    // Trailing blanks go, an empty line is kept as one blank, a long block grows past the
    // block text's first size, and the component number comes from the first dash line.
    block long_block{dash_line("207") + "    ", "", dash_line("208")};
    // The 80 lines of at least 100 characters make more than 8,000, well past the size checked at
    // the end.
    for (int i = 0; i < 80; ++i)
        long_block.push_back(data_line(std::string(100, 'd')));
    long_block.push_back(total_line("1,000,000", "9999"));
    open(component_table({long_block}));
    const std::vector<read_block> blocks = read_all();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].number, 207u);
    EXPECT_EQ(blocks[0].totals, "1,000,000\n9999");
    block collected = long_block;
    collected[0] = dash_line("207");
    collected[1] = " ";
    EXPECT_EQ(blocks[0].text, block_text(collected));
    EXPECT_GT(blocks[0].text.size(), 6144u);
}

// The columns count from 0. A line of 47 characters ends before them: the result is 0 and the
// buffer is left alone. A longer line gives 1 and at most four characters without their blanks, so
// 4711 followed by 9 gives 4711. A result of 1 does not mean that a number was there: 50 blanks
// give 1 and an empty string.
TEST(ComponentNumber, ComesFromColumns47To50)
{
    struct number_case {
        std::string line;
        int result;
        std::string component;
    };
    const std::vector<number_case> cases{
        {std::string(47, 'x'), 0, "kept"},
        {std::string(47, 'x') + "7", 1, "7"},
        {at_column(47, " 12 ") + "MORE", 1, "12"},
        {at_column(47, "4711") + "9", 1, "4711"},
        {std::string(50, ' '), 1, ""},
    };
    for (const number_case &c : cases) {
        SCOPED_TRACE(c.line);
        // Filled anew for each case, so that a call that writes nothing can be told from one that
        // writes an empty string.
        char component[8];
        std::strcpy(component, "kept");
        EXPECT_EQ(get_comp_num(c.line.c_str(), component), c.result);
        EXPECT_EQ(std::string(component), c.component);
    }
}

}  // namespace
