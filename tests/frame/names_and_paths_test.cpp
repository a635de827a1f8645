/*
 * Checks how names for anchors, directories, part files and pages are formed, and how a free page
 * number is found. The anchor and path checks compare strings only, while the page numbering tests
 * need real files in a scratch directory, because the answer depends on which pages exist there.
 * Expected paths are built from the platform's own separator, so no expectation is tied to one
 * system.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "frame/anchor_names.h"
#include "frame/part_files.h"
#include "frame/paths.h"
#include "frame/platform.h"
#include "rptlink/rptlink.h"
#include "support/fixtures.h"

namespace {

using rptlink::testing::scratch_directory;
using rptlink::testing::write_file;

constexpr char sep = rptlink::directory_separator;
// The backslash where the platform separates with a slash, and the slash elsewhere; the path tests
// use it as an ordinary character of a name.
constexpr char other_sep = sep == '/' ? '\\' : '/';

std::string with_sep(std::string text) { return text + sep; }

struct anchor_case {
    const char *text;
    const char *anchor;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// anchor_case. Without it a case would be printed as the raw bytes of its two pointers.
void PrintTo(const anchor_case &c, std::ostream *out) { ::testing::internal::UniversalPrint(std::string(c.text), out); }

class AnchorNames : public ::testing::TestWithParam<anchor_case> {};

TEST_P(AnchorNames, BlanksBecomeUnderscoresAndHashesDollars)
{
    const anchor_case &c = GetParam();
    const std::size_t length = std::strlen(c.text);
    // Exactly the text's length + 1, as the export requires of its callers.
    std::vector<char> out(length + 1, '?');
    EXPECT_EQ(change_space_to_uscore(c.text, out.data()), length);
    // The buffer was filled with '?', so reading it as a C string relies on the call having
    // written the terminating NUL at out[length].
    EXPECT_EQ(std::string(out.data()), c.anchor);
    EXPECT_EQ(rptlink::anchor_base(c.text), c.anchor);
}

// A tab and a byte above 0x7F pass through unchanged. The literal is split after "\xC4" because
// the hex escape would otherwise take in the B and C that follow.
INSTANTIATE_TEST_SUITE_P(Texts, AnchorNames,
                         ::testing::Values(anchor_case{"PUMP #2 A", "PUMP_$2_A"}, anchor_case{"", ""},
                                           anchor_case{"  ##  ", "__$$__"},
                                           anchor_case{"P-101.A/B\t", "P-101.A/B\t"},
                                           anchor_case{"\xC4" "BC 1", "\xC4" "BC_1"}));

TEST(Paths, OutputDirectoryGetsOneSeparatorOnlyWhenItLacksOne)
{
    EXPECT_EQ(rptlink::output_directory("out"), with_sep("out"));
    EXPECT_EQ(rptlink::output_directory(with_sep("out")), with_sep("out"));
    // Separators already at the end are kept, not reduced to one.
    EXPECT_EQ(rptlink::output_directory(with_sep(with_sep("out"))), with_sep(with_sep("out")));
    // Only the platform's separator counts.
    EXPECT_EQ(rptlink::output_directory(std::string("out") + other_sep),
              with_sep(std::string("out") + other_sep));
}

TEST(Paths, PartFilesAndPagesCarrySixDigitNumbers)
{
    EXPECT_EQ(rptlink::six_digits(0), "000000");
    EXPECT_EQ(rptlink::six_digits(42), "000042");
    EXPECT_EQ(rptlink::six_digits(999999), "999999");
    // Six is the least width, not a limit: a longer number keeps all its digits, so two numbers
    // can't end up with the same name.
    EXPECT_EQ(rptlink::six_digits(1234567), "1234567");

    const std::string dir = with_sep("out");
    EXPECT_EQ(rptlink::part_file_stem(dir, rptlink::piece_kind::page, 42), dir + "P000042");
    EXPECT_EQ(rptlink::part_file_stem(dir, rptlink::piece_kind::summary, 7), dir + "M000007");
    EXPECT_EQ(rptlink::part_file_stem(dir, rptlink::piece_kind::bulk, 1234567), dir + "B1234567");
    EXPECT_EQ(rptlink::page_file_name("IT", 7), "IT000007.htm");
    EXPECT_EQ(rptlink::page_file_name("CP", 1000000), "CP1000000.htm");
    EXPECT_EQ(rptlink::page_numbering(dir, "IT").page_stem(7), dir + "IT000007");
}

TEST(Paths, FileNameIsWhatFollowsTheLastSeparator)
{
    EXPECT_EQ(rptlink::file_name_of_path(with_sep(with_sep("out") + "sub") + "IT000001.htm"), "IT000001.htm");
    EXPECT_EQ(rptlink::file_name_of_path("IT000001.htm"), "IT000001.htm");
    EXPECT_EQ(rptlink::file_name_of_path(with_sep("out")), "");
    EXPECT_EQ(rptlink::file_name_of_path(std::string("a") + other_sep + "b.htm"), std::string("a") + other_sep + "b.htm");
}

TEST(PageNumbering, SkipsPagesThatExist)
{
    scratch_directory dir;
    const auto as_is = rptlink::testing::line_ends::lf;  // read back byte for byte below
    write_file(dir.file("IT000001.htm"), "earlier run\n", as_is);
    write_file(dir.file("IT000003.htm"), "earlier run\n", as_is);
    // Number 2 is in use under another prefix only, so it must still be free for IT.
    write_file(dir.file("CP000002.htm"), "other prefix\n");

    rptlink::page_numbering numbering(dir.with_separator(), "IT");
    std::vector<long> found;
    for (int page = 0; page < 3; ++page) {
        const long number = numbering.next_free();
        found.push_back(number);
        EXPECT_EQ(numbering.page_name(number), rptlink::page_file_name("IT", number));
        write_file(numbering.page_path(number), "new page\n");
        // The writer says so only for every second page: the search finds the others itself.
        if (page % 2 == 0)
            numbering.taken(number);
    }
    // Page 1 exists, so the first answer is 2, which is reported as taken. Page 3 exists, so 4
    // follows, written but not reported; the third search meets it on disk and gives 5.
    EXPECT_EQ(found, (std::vector<long>{2, 4, 5}));
    EXPECT_EQ(rptlink::testing::read_file(dir.file("IT000001.htm")), "earlier run\n");
    EXPECT_EQ(rptlink::testing::read_file(dir.file("IT000003.htm")), "earlier run\n");
}

TEST(PageNumbering, PageNotWrittenIsOfferedAgain)
{
    scratch_directory dir;
    write_file(dir.file("CP000001.htm"), "taken\n");
    rptlink::page_numbering numbering(dir.with_separator(), "CP");
    EXPECT_EQ(numbering.next_free(), 2);
    // Asking doesn't use up a number: with no file written and no call of taken, 2 is still free.
    EXPECT_EQ(numbering.next_free(), 2);
    EXPECT_EQ(numbering.page_path(2), dir.file("CP000002.htm"));
}

}  // namespace
