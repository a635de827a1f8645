/*
 * Checks the C-style helpers of vrutil.h against tables and single calls: message output,
 * trimming, capitals, extraction and the time text. The functions that edit in place get a
 * std::string's own buffer, and the result is compared as a C string, because a shorter text does
 * not change the std::string's size. Process-wide state, the message handler and
 * SOURCE_DATE_EPOCH, is changed through scoped objects, so the braces around them decide which
 * setting a call sees.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "vrutil.h"

namespace {

using rptlink::testing::message_capture;

TEST(UtilityLibrary, MessagesAreFormattedForTheHandler)
{
    message_capture capture;
    m_printf("Cannot open file '%s'. RG-119", "C:\\jobs\\a.rux");
    m_printf("Error while loading report: %d", -17);
    // The result is 3008 characters (3000 + 1 + 5 + 1 + 1), which shows that a long message
    // arrives uncut; %5.1f pads 2.5 to five places.
    m_printf("%s|%5.1f|%c", std::string(3000, 'm').c_str(), 2.5, 'z');
    // An empty message must still reach the handler, hence four entries rather than three.
    m_printf("%s", "");
    ASSERT_EQ(capture.messages().size(), 4u);
    EXPECT_EQ(capture.messages()[0], "Cannot open file 'C:\\jobs\\a.rux'. RG-119");
    EXPECT_EQ(capture.messages()[1], "Error while loading report: -17");
    EXPECT_EQ(capture.messages()[2], std::string(3000, 'm') + "|  2.5|z");
    EXPECT_EQ(capture.messages()[3], "");
}

TEST(UtilityLibrary, NullHandlerRestoresStandardError)
{
    std::vector<std::string> seen;
    {
        message_capture capture;
        m_printf("to the handler");
        // Copied while the capture is alive. Its destructor must run before standard error is
        // captured, or the second message would still go to the handler.
        seen = capture.messages();
    }  // sets the null handler
    ::testing::internal::CaptureStderr();
    m_printf("Out of Memory RG-%d", 111);
    const std::string standard_error = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(seen, std::vector<std::string>{"to the handler"});
    // The line end is not in the format: it is added on the way to standard error, while a handler
    // gets the text without it.
    EXPECT_EQ(standard_error, "Out of Memory RG-111\n");
}

struct trim_case {
    const char *text;
    const char *both_ends;  // str_del_blanks
    const char *trailing;   // str_del_blanks_trailing
};

// GoogleTest finds this overload by the argument's type and names a case by its text, with control
// characters such as "\r" escaped.
void PrintTo(const trim_case &c, std::ostream *out) { ::testing::internal::UniversalPrint(std::string(c.text), out); }

class Trimming : public ::testing::TestWithParam<trim_case> {};

TEST_P(Trimming, RemovesBlanksAndTheLineEndInPlace)
{
    const trim_case &c = GetParam();
    std::string both = c.text, trailing = c.text;
    str_del_blanks(both.data());
    str_del_blanks_trailing(trailing.data());
    EXPECT_STREQ(both.c_str(), c.both_ends);
    EXPECT_STREQ(trailing.c_str(), c.trailing);
}

// For "  T 1  \n" the line end goes first, then the blanks it uncovers; the blank inside stays.
// Text without a line end is trimmed too.
INSTANTIATE_TEST_SUITE_P(Lines, Trimming,
                         ::testing::Values(trim_case{"  T 1  \n", "T 1", "  T 1"},
                                           trim_case{"abc   \r\n", "abc", "abc"},
                                           trim_case{"   \n", "", ""},
                                           trim_case{"   \r\n", "", ""},
                                           trim_case{"\n", "", ""},
                                           trim_case{"", "", ""},
                                           trim_case{"  SUMMARY  OF  GROUPS", "SUMMARY  OF  GROUPS", "  SUMMARY  OF  GROUPS"},
                                           // Only spaces are blanks.
                                           trim_case{"\tx\t\n", "\tx\t", "\tx\t"}));

struct caps_case {
    const char *title;
    const char *init_caps;
};

void PrintTo(const caps_case &c, std::ostream *out) { ::testing::internal::UniversalPrint(std::string(c.title), out); }

class InitCaps : public ::testing::TestWithParam<caps_case> {};

TEST_P(InitCaps, KeepsLengthAndBlanks)
{
    std::string title = GetParam().title;
    to_init_caps(title.data());
    EXPECT_STREQ(title.c_str(), GetParam().init_caps);
}

// A title with lower case letters is left alone, so "of" does not become "Of". In an all-capitals
// title each word keeps its first letter.
INSTANTIATE_TEST_SUITE_P(Titles, InitCaps,
                         ::testing::Values(caps_case{"SUMMARIES BY REPORT GROUP ", "Summaries By Report Group "},
                                           caps_case{"Summary of report groups", "Summary of report groups"},
                                           caps_case{"  REPORT  GROUP 12", "  Report  Group 12"},
                                           caps_case{"A", "A"}, caps_case{"", ""}));

struct extract_case {
    std::size_t source_length;
    std::size_t expected_length;
};

void PrintTo(const extract_case &c, std::ostream *out) { *out << "source of " << c.source_length; }

class Extract : public ::testing::TestWithParam<extract_case> {};

TEST_P(Extract, CopiesPositionsSixToSixtyFiveInclusive)
{
    std::string source;
    // Gives the codes 33 to 122 in turn: no terminator among them, and neighbours differ, so a
    // copy that starts one position off fails.
    for (std::size_t i = 0; i < GetParam().source_length; ++i)
        source += static_cast<char>('!' + i % 90);
    char destination[512];
    std::memset(destination, '#', sizeof destination);
    do_str_extract(source.c_str(), 6, 65, destination);

    const std::size_t n = GetParam().expected_length;
    // The empty case avoids substr(6, 0), which throws for a source shorter than 6. Index n holds
    // the terminator, so n + 1 must still hold the fill.
    EXPECT_EQ(std::string(destination), n ? source.substr(6, n) : "");
    EXPECT_EQ(destination[n + 1], '#') << "written past the extract";
}

// The expected length is the source length less 6, from 0 up to 60: 65 gives 59, and 66 is the
// first to give the full 60.
INSTANTIATE_TEST_SUITE_P(Sources, Extract,
                         ::testing::Values(extract_case{132, 60}, extract_case{66, 60}, extract_case{65, 59},
                                           extract_case{30, 24}, extract_case{7, 1}, extract_case{6, 0},
                                           extract_case{0, 0}));

// SOURCE_DATE_EPOCH for one test.
struct epoch_variable : rptlink::testing::scoped_environment_variable {
    explicit epoch_variable(const char *value) : scoped_environment_variable("SOURCE_DATE_EPOCH", value) {}
};

std::string local_time()
{
    char buffer[512];
    // With no zero bytes in the buffer beforehand, the text ends where the callee writes its
    // terminator.
    std::memset(buffer, '#', sizeof buffer);
    timefunc_get_local_time(buffer);
    return buffer;
}

TEST(UtilityLibrary, FixedInstantFromSourceDateEpoch)
{
    {
        // Second 0 is midnight in UTC, so the machine's time zone must not shift the result when
        // the variable is set.
        epoch_variable epoch("0");
        EXPECT_EQ(local_time(), "1970-01-01 00:00:00");
    }
    {
        epoch_variable epoch("1700000000");
        EXPECT_EQ(local_time(), "2023-11-14 22:13:20");
    }
}

// "YYYY-MM-DD HH:MM:SS"
bool is_date_and_time(const std::string &text)
{
    // A 'd' stands for any digit, other characters for themselves. Sizes are compared first, which
    // keeps text[i] in range.
    const std::string form = "dddd-dd-dd dd:dd:dd";
    if (text.size() != form.size())
        return false;
    for (std::size_t i = 0; i < form.size(); ++i)
        if (form[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != form[i])
            return false;
    return true;
}

TEST(UtilityLibrary, LocalTimeFromTheClock)
{
    // Unset, empty and unparsable values all fall back to the clock, whose reading is
    // unpredictable, so just the shape is checked. The cast lets the list deduce const char * as
    // its element type.
    for (const char *value : {static_cast<const char *>(nullptr), "", "not a number"}) {
        epoch_variable epoch(value);
        const std::string now = local_time();
        EXPECT_TRUE(is_date_and_time(now)) << "'" << now << "' with " << (value ? value : "no variable");
    }
}

}  // namespace
