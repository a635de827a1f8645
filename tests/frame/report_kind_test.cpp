/*
 * Checks how a document's kind is told from a marker in its first line. Each case puts a file, a
 * directory or nothing at one path and gives that path to both exported calls. One answers 1 or 0
 * for the RUV marker; the other gives a number for the marker found, 9 for a first line without
 * one and -1 where there is no line to read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "rptlink/rptlink.h"
#include "support/fixtures.h"

namespace {

using namespace std::string_literals;
using rptlink::testing::scratch_directory;
using rptlink::testing::write_file;

enum class fixture { file, missing, directory };

struct kind_case {
    const char *name;
    std::string first_bytes;
    int ruv;   // is_ruv_file
    int kind;  // get_qor_report_file_type
    fixture what = fixture::file;
};

void PrintTo(const kind_case &c, std::ostream *out) { *out << c.name; }

class ReportKind : public ::testing::TestWithParam<kind_case> {};

TEST_P(ReportKind, IsToldByTheFirstLine)
{
    const kind_case &c = GetParam();
    scratch_directory dir;
    std::string path = dir.file("document.htm");
    if (c.what == fixture::file)
        write_file(path, c.first_bytes);
    else if (c.what == fixture::directory)
        std::filesystem::create_directory(path);

    EXPECT_EQ(is_ruv_file(path.c_str()), c.ruv);
    EXPECT_EQ(get_qor_report_file_type(path.c_str()), c.kind);
}

// With substr(1) 499 of these characters remain, and the 12 of the marker end at 511. After the
// full 500 the marker ends at 512, one too far for the first read.
const std::string filler(500, 'x');

// The s suffix on the NUL case keeps the bytes after the NUL. A plain literal would give an empty
// string, and the file would count as empty with -1 instead of 9.
INSTANTIATE_TEST_SUITE_P(
    Documents, ReportKind,
    ::testing::Values(
        kind_case{"RuvMarker", "<! RUV FILE>\n<HTML>\n", 1, 2},
        kind_case{"RuxMarker", "<! RUX FILE>\n<HTML>\n", 0, 1},
        kind_case{"VotOneMarker", "<! VOT ONE FILE>\n", 0, 3},
        kind_case{"VotManyMarker", "<! VOT MANY FILE>\n", 0, 4},
        kind_case{"MarkerWithTextAround", "<HTML>   <! RUV FILE> trailing text\n", 1, 2},
        kind_case{"RuvDecidesOverRuxStandingFirst", "<! RUX FILE><! RUV FILE>\n", 1, 2},
        kind_case{"MarkerOnlyOnSecondLine", "<HTML>\n<! RUV FILE>\n", 0, 9},
        kind_case{"EmptyFirstLine", "\n<! RUX FILE>\n", 0, 9},
        kind_case{"LowerCaseMarker", "<! rux file>\n", 0, 9},
        kind_case{"CrlfFirstLine", "<! RUV FILE>\r\n<HTML>\r\n", 1, 2},
        kind_case{"MarkerWithoutLineEnd", "<! VOT MANY FILE>", 0, 4},
        // The 512-byte line buffer: a marker ending at character 511 is seen, one a character
        // further is split between two reads.
        kind_case{"MarkerEndingAtCharacter511", filler.substr(1) + "<! RUV FILE>\n", 1, 2},
        kind_case{"MarkerPastCharacter511", filler + "<! RUV FILE>\n", 0, 9},
        kind_case{"MarkerAfterTheFirst511Characters", std::string(511, 'x') + "<! RUV FILE>\n", 0, 9},
        kind_case{"NulBeforeMarker", "\0<! RUV FILE>\n"s, 0, 9},
        kind_case{"EmptyFile", "", 0, -1},
        kind_case{"MissingFile", "", 0, -1, fixture::missing},
        kind_case{"Directory", "", 0, -1, fixture::directory}),
    [](const ::testing::TestParamInfo<kind_case> &info) { return std::string(info.param.name); });

// A null path gets the same answers as a missing file, 0 from one call and -1 from the other.
TEST(ReportKind, NullPathIsUnreadable)
{
    EXPECT_EQ(is_ruv_file(nullptr), 0);
    EXPECT_EQ(get_qor_report_file_type(nullptr), -1);
}

}  // namespace
