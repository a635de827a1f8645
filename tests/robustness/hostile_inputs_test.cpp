// Reports that are no reports, or hardly: a line of 10 MB, NUL bytes, form feeds everywhere,
// nothing but page lines, binary bytes. Every reader export gets each of them and gives one of
// its documented results; nothing crashes, every walk ends, the text reaches the document.
// And positions that a host should not pass: negative, past the end, beyond any report.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "item_document/item_document_state.h"
#include "item_extraction/scanner_state.h"
#include "project_pages/scanner_state.h"
#include "project_report/report_structure.h"
#include "navigation/navigation_fixtures.h"
#include "support/fixtures.h"
#include "support/sample_inputs.h"
#include "rptlink/rptlink.h"

namespace rptlink::testing {
namespace {

using samples::cannot_open;

// Joins a piece of text to itself the given number of times; zero times gives an empty string.
std::string repeated(std::string_view text, std::size_t times)
{
    std::string result;
    // The full length is known beforehand, so the appends below never have to move the text.
    // Twenty thousand copies of the two bytes "\f\n" need 40000 bytes.
    result.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        result += text;
    return result;
}

// One parameter of the suite. The name ends up in the test's own name, so it must be unique in the
// list and hold letters, digits or underscores only. The text may contain NUL bytes, so its length
// has to come from size() and not from a C string function.
struct hostile_report {
    const char *name;
    std::string text;
};

// gtest picks this function up for its failure output, which then shows the case's name instead of
// the raw bytes of the struct.
void PrintTo(const hostile_report &report, std::ostream *out) { *out << report.name; }

// Builds the parameter list. gtest calls it while it registers the parameterized tests, before the
// first test body runs, so it can use nothing that a fixture sets up.
std::vector<hostile_report> hostile_reports()
{
    const std::string sample = read_file(samples::item_report);
    std::string with_nuls = sample;
    // Overwrites bytes 17, 54, 91 and so on. The length stays the same; only the lines are cut
    // short for code that reads them as C strings.
    for (std::size_t i = 17; i < with_nuls.size(); i += 37)
        with_nuls[i] = '\0';
    std::string form_feeds = sample;
    for (char &c : form_feeds)
        if (c == ' ')
            c = '\f';
    std::string binary;
    // Gives 64 rounds of 256 bytes, 16384 in all. As 7 is odd, byte * 7 takes every value from 0
    // to 255 once in a round, and the round number shifts the start: 0, 7, 14 in the first, 1, 8,
    // 15 in the second. So the text surely contains NUL and "\r", and the tests that look for the
    // report text in a document skip it.
    for (int round = 0; round < 64; ++round)
        for (int byte = 0; byte < 256; ++byte)
            binary.push_back(static_cast<char>((byte * 7 + round) & 0xff));
    constexpr std::size_t ten_megabytes = std::size_t{10} << 20;
    // "Empty" is the one text of size zero, and some expectations below branch on that. The text
    // of blanks has no line end at all, so its only line ends with the file.
    return {
        {"TenMegabyteLine", std::string(ten_megabytes, 'A') + "\n"},
        {"TenMegabytesOfBlanksWithoutALineEnd", std::string(ten_megabytes, ' ')},
        {"NulBytesInTheLines", with_nuls},
        {"FormFeedsForEveryBlank", form_feeds},
        {"OnlyFormFeedLines", repeated("\f\n", 20000)},
        {"OnlyPageLines", repeated("\f QOR Project file: DEMO.QPJ         ITEM REPORT          PAGE   1\n", 5000)},
        {"BinaryBytes", binary},
        {"Empty", ""},
    };
}

// Runs each test body once per hostile report, in a directory of its own. The report is the only
// hostile input here: templates and item list are the ordinary samples, so a failure points to how
// the report was read.
class HostileReports : public ::testing::TestWithParam<hostile_report> {
protected:
    void SetUp() override
    {
        // This flag lives outside the fixture and outlasts a test. Without the reset, the result
        // could depend on which test ran before in the same process.
        item_scanner.area_bulk_flag = false;
        // Plain "\n" line ends keep the file as long as the text on every platform. The tests
        // compare positions in the file with size(), and a "\n" written as two bytes would break
        // those bounds.
        write_file(report, GetParam().text, line_ends::lf);
        samples::fill_item_list(items);
        write_file(page_template, read_file(samples::item_page_template));
        write_file(document_template, read_file(samples::item_report_template));
    }
    std::size_t size() const { return GetParam().text.size(); }

    // Has to be declared before the paths, since their initializers call dir.file() and members
    // are initialized in the order of declaration.
    scratch_directory dir;
    const std::string report = dir.file("report.txt");
    const std::string page_template = dir.file("page-template.htm");
    const std::string document_template = dir.file("document-template.htm");
    host_list items;
    // Gathers the messages that the exports give during one test. The tests compare the whole
    // list, so an unexpected message fails them just as a missing one does.
    message_capture messages;
};

TEST_P(HostileReports, KindIsUnknownOrUnreadable)
{
    const int kind = get_qor_report_file_type(report.c_str());
    // An empty file counts as unreadable, whereas a file with any bytes at all, even only blanks,
    // is read and found to be of no known kind.
    EXPECT_EQ(kind, size() == 0 ? RPTLINK_DOCUMENT_UNREADABLE : RPTLINK_DOCUMENT_UNKNOWN);
    EXPECT_EQ(is_ruv_file(report.c_str()), 0);
}

// Walks the report as a host would: the position that one call leaves is handed to the next, until
// the text "1" comes back to say that nothing more was found.
TEST_P(HostileReports, SheetWalkEndsMovingForwardInsideTheReport)
{
    int position = 0;
    std::size_t calls = 0;
    for (;; ++calls) {
        // A walk that moves at least one byte per call can make no more than size() calls that
        // find something, plus the one that ends it. Going beyond that means it is stuck, and the
        // assertion leaves the test instead of looping forever.
        ASSERT_LE(calls, size() + 1) << "the walk does not end";
        char direct[RPTLINK_DIRECT_TEXT_SIZE];
        unsigned item = 0;
        int kind = 0;
        const int before = position;
        char *text = Get_ItemPage_and_Direct_many(report.c_str(), direct, &position, &item, 0, &kind);
        ASSERT_NE(text, nullptr);
        // Looks for the terminator within the buffer's own size. A strlen() would itself run past
        // the end if the terminator were missing.
        EXPECT_NE(std::memchr(direct, '\0', sizeof direct), nullptr);
        // The comparison must come before the free, as the text is gone afterwards.
        const bool over = std::strcmp(text, "1") == 0;
        ruxext_free_item_page(text);
        if (over)
            break;
        // Checked only after the end has been ruled out: a call that finds a sheet must move on,
        // while the last call may leave the position alone.
        EXPECT_GT(position, before);
        EXPECT_LE(static_cast<std::size_t>(position), size());
    }
    EXPECT_TRUE(messages.messages().empty());
}

// The same walk for the bulk blocks, whose texts also pass through the header adjustment before
// they are freed.
TEST_P(HostileReports, BulkWalkEndsMovingForwardInsideTheReport)
{
    int position = 0;
    for (std::size_t calls = 0;; ++calls) {
        ASSERT_LE(calls, size() + 1) << "the walk does not end";
        unsigned item = 0;
        const int before = position;
        char *text = Get_Item_Bulks(report.c_str(), &position, &item, 0, items);
        ASSERT_NE(text, nullptr);
        const bool over = std::strcmp(text, "1") == 0;
        if (!over) {
            // The function receives the address of the pointer and could change it. The returned
            // pointer must equal the variable afterwards, because the variable is what gets freed
            // below. The end marker "1" is no block and is not adjusted.
            char *adjusted = bulks_adjust_initial_header(&text);
            EXPECT_EQ(adjusted, text);
        }
        ruxext_free_item_page(text);
        if (over)
            break;
        // Unlike in the sheet walk, a block may come back without the position having moved. Only
        // the limit on the number of calls stops a walk that stands still.
        EXPECT_GE(position, before);
        EXPECT_LE(static_cast<std::size_t>(position), size());
    }
    EXPECT_TRUE(messages.messages().empty());
}

TEST_P(HostileReports, SplitWritesAPageForEveryItemFound)
{
    // The pages get a directory of their own, so that its entries can be counted without the
    // report and the templates that lie in dir.
    const std::filesystem::path out = dir.path() / "pages";
    std::filesystem::create_directories(out);
    host_list item_numbers, page_names, direct_texts;
    // The result is 1 for every hostile report, the empty one included: finding no items is no
    // failure.
    ASSERT_EQ(RUX_Create_indiv_files(report.c_str(), page_template.c_str(), out.string().c_str(), item_numbers,
                                     page_names, direct_texts, items),
              1);
    // The three lists run in parallel, with one entry in each for every item found.
    EXPECT_EQ(list2_length(page_names), list2_length(item_numbers));
    EXPECT_EQ(list2_length(direct_texts), list2_length(item_numbers));
    // The template has every insertion mark: every piece went into its page.
    for (const std::string &name : directory_entries(out))
        EXPECT_TRUE(name.starts_with("IT") && name.ends_with(".htm")) << name;
    // Catches pages that overwrote each other as well as files left behind: three names of which
    // two are equal would give only two files.
    EXPECT_EQ(directory_entries(out).size(), static_cast<std::size_t>(list2_length(page_names)));
}

TEST_P(HostileReports, ProjectItemPageWalkEndsMovingForward)
{
    // SetUp() resets the item scanner only; the project scanner keeps a mode of its own, which
    // also outlasts a test.
    project_scanner.area_bulk_mode = false;
    int position = 0;
    int kind = 0;
    for (std::size_t calls = 0;; ++calls) {
        ASSERT_LE(calls, size() + 1) << "the walk does not end";
        char component[RPTLINK_DIRECT_TEXT_SIZE];
        unsigned item = 0;
        const int before = position;
        char *text = RUVGetNextItemPageAndComp(report.c_str(), &position, component, &item, &kind);
        // Both bounds are checked before the result is looked at, so they hold for the failing
        // call and the last call too.
        EXPECT_GE(position, before);
        EXPECT_LE(static_cast<std::size_t>(position), size());
        if (!text) {
            // Only a report that ends within the three lines after a page line.
            EXPECT_EQ(messages.messages(), std::vector<std::string>{"Error in Get_ItemPage_and_comp2"});
            // A null text ends the walk for good. There is nothing to free, and the component
            // buffer is not looked at.
            break;
        }
        EXPECT_NE(std::memchr(component, '\0', sizeof component), nullptr);
        const bool over = std::strcmp(text, "1") == 0;
        ruxext_free_item_page(text);
        if (over)
            break;
        // The strict check applies only when a page was found; a failing or final call has left
        // the loop by now.
        EXPECT_GT(position, before);
    }
}

TEST_P(HostileReports, ProjectSplitWritesAPageForEveryItemFound)
{
    project_scanner.area_bulk_mode = false;
    const std::filesystem::path out = dir.path() / "pages";
    std::filesystem::create_directories(out);
    host_list item_numbers, page_names, direct_texts;
    const int result = RUV_create_indiv_files(report.c_str(), page_template.c_str(), out.string().c_str(), item_numbers,
                                              page_names, direct_texts, items);
    // 0 only for a report that ends within the three lines after a page line.
    if (result == 0) {
        EXPECT_EQ(messages.messages(), std::vector<std::string>{"Error in Get_ItemPage_and_comp2"});
        // After a failure the lists and the directory are not compared, since the split may have
        // stopped between two items.
        return;
    }
    ASSERT_EQ(result, 1);
    EXPECT_EQ(list2_length(page_names), list2_length(item_numbers));
    for (const std::string &name : directory_entries(out))
        EXPECT_TRUE(name.starts_with("CP") && name.ends_with(".htm")) << name;
    // Equal page names would overwrite each other and leave fewer files than names.
    EXPECT_EQ(directory_entries(out).size(), static_cast<std::size_t>(list2_length(page_names)));
}

TEST_P(HostileReports, DocumentHoldsTheReportText)
{
    const std::string document = dir.file("document.htm");
    host_list names;
    ASSERT_EQ(rux_to_html(report.c_str(), document_template.c_str(), document.c_str(), items, names, 0), 1);
    EXPECT_EQ(own_files_in(dir.path()), std::vector<std::string>{});
    const std::string written = read_file(document);
    EXPECT_TRUE(written.starts_with("<! RUX FILE>"));
    // Lines are copied as C strings: a NUL byte ends what is seen of a read.
    if (GetParam().text.find('\0') == std::string::npos && GetParam().text.find('\r') == std::string::npos) {
        // The document is written in text mode: "\r\n" line ends on Windows.
        EXPECT_NE(written.find(with_line_ends(GetParam().text, host_line_ends)), std::string::npos)
            << "the report text is not in the document";
    }

    // The older export takes pointers to writable characters, so each path is copied into a
    // vector. The ranges leave out the terminating NUL, which the loop below adds.
    std::vector<char> report_path(report.begin(), report.end()), template_path(document_template.begin(), document_template.end()),
        document_path(document.begin(), document.end());
    for (auto *path : {&report_path, &template_path, &document_path})
        path->push_back('\0');
    // Converts onto the same path again, so this run also has to replace an existing document. The
    // list handle travels in a pointer argument and is widened to pointer size first.
    EXPECT_EQ(rux_to_html_old(report_path.data(), template_path.data(), document_path.data(),
                              reinterpret_cast<void *>(static_cast<uintptr_t>(items.handle()))),
              1);
    EXPECT_EQ(own_files_in(dir.path()), std::vector<std::string>{});
    EXPECT_TRUE(messages.messages().empty());
}

// None of the hostile texts is a project report that can be loaded, so each must end in a load
// error, with exactly one message that carries the same code as the result.
TEST_P(HostileReports, ProjectReportLoadFailsWithItsCode)
{
    std::vector<char> path(report.begin(), report.end());
    path.push_back('\0');
    // The template and document paths are empty because the run is expected to stop at the load,
    // before either matters.
    const int code = sp_link_splitter_htm(path.data(), "", "", nullptr, items, 0, 0);
    // The code for a missing title line is excluded by name: it would mean that the run had got
    // past the load and as far as the template.
    EXPECT_TRUE(code >= RPTLINK_LOAD_BAD_PATH && code <= RPTLINK_LOAD_OUT_OF_MEMORY && code != RPTLINK_NAV_NO_TITLE_LINE)
        << code;
    EXPECT_EQ(messages.messages(), std::vector<std::string>{"Error while loading report: " + std::to_string(code)});
    // The structure is shared state, so a failed load must not leave sections in it for the next
    // caller to find.
    EXPECT_TRUE(report_structure->section_table.empty());
}

// Covers every TEST_P of this suite, including those further down, because gtest matches tests and
// parameters at registration. A resulting name is
// Reports/HostileReports.KindIsUnknownOrUnreadable/Empty.
INSTANTIATE_TEST_SUITE_P(Reports, HostileReports, ::testing::ValuesIn(hostile_reports()),
                         [](const auto &info) { return std::string(info.param.name); });

// A template of one line of 10 MB: no title line for the document, and a page of its pieces for
// every item of the split.
TEST(HostileTemplates, TenMegabyteLineIsReadInPiecesAndWrittenWhole)
{
    scratch_directory dir;
    const std::string report = dir.file("report.txt");
    const std::string page_template = dir.file("template.htm");
    write_file(report, read_file(samples::item_report), line_ends::lf);
    // The marks stand behind 10485760 letters, so a reader with a line buffer of ordinary size
    // meets them only in the last piece of the line.
    const std::string line = std::string(std::size_t{10} << 20, 'T') + "_TITLE_ _ITEM_PAGE_\n";
    write_file(page_template, line, line_ends::lf);
    host_list items, names;
    samples::fill_item_list(items);

    const std::string document = dir.file("document.htm");
    ASSERT_EQ(rux_to_html(report.c_str(), page_template.c_str(), document.c_str(), items, names, 0), 1);
    // One search for the whole run of letters shows that no byte was lost or added where two
    // pieces meet. It also shows that the title mark was replaced by the report's file name, while
    // the item page mark was left as it stands.
    EXPECT_NE(read_file(document).find(std::string(std::size_t{10} << 20, 'T') + "report.txt _ITEM_PAGE_"), std::string::npos);

    std::FILE *stream = std::fopen(page_template.c_str(), "r");
    ASSERT_NE(stream, nullptr);
    *item_html_templates = {};
    // The shared templates are emptied just before this call, so the check below sees only what
    // this read put there and nothing from the conversion above.
    ruxhtml_get_templates(stream);
    std::fclose(stream);
    EXPECT_TRUE(item_html_templates->links_start.empty());
}

// Positions a host should not pass: the scanners fail on a negative one with their message and
// find nothing past the end, leaving the position where it was.
TEST(HostilePositions, NegativeFailsAndPastTheEndFindsNothing)
{
    scratch_directory dir;
    const std::string report = dir.file("report.txt");
    write_file(report, read_file(samples::item_report));
    // Taken from the file and not from the sample's text, since line ends may make the two differ
    // in length.
    const int size = static_cast<int>(std::filesystem::file_size(report));
    host_list items;
    samples::fill_item_list(items);
    struct position_case {
        int position;
        bool fails;
    };
    // A position equal to size is the first one behind the last byte, so it belongs to the cases
    // that find nothing. INT_MIN and INT_MAX are the ends of the range, where any careless
    // arithmetic on a position would overflow.
    for (const position_case &c : {position_case{-1, true}, position_case{INT_MIN, true}, position_case{size, false},
                                   position_case{size + 1000, false}, position_case{INT_MAX, false}}) {
        SCOPED_TRACE("position " + std::to_string(c.position));
        message_capture messages;
        // The buffer and the item number start with values that no expected result has, so an
        // empty text or a zero below proves that the call wrote it.
        char direct[RPTLINK_DIRECT_TEXT_SIZE] = "untouched";
        unsigned item = 9;
        int kind = 0;
        int position = c.position;
        char *sheet = Get_ItemPage_and_Direct_many(report.c_str(), direct, &position, &item, 0, &kind);
        EXPECT_EQ(position, c.position);
        // The item number is cleared in the failing cases as well.
        EXPECT_EQ(item, 0u);
        int bulk_position = c.position;
        char *bulks = Get_Item_Bulks(report.c_str(), &bulk_position, &item, 0, items);
        EXPECT_EQ(bulk_position, c.position);
        if (c.fails) {
            EXPECT_EQ(sheet, nullptr);
            EXPECT_EQ(bulks, nullptr);
            // The order is that of the two calls: the sheet scanner's message first, then the bulk
            // scanner's. The capture is new in each round, so no earlier case adds to the list.
            EXPECT_EQ(messages.messages(), (std::vector<std::string>{"Cannot seek specified position in file",
                                                                     "Cannot seek to specified location in file"}));
        } else {
            ASSERT_NE(sheet, nullptr);
            ASSERT_NE(bulks, nullptr);
            EXPECT_STREQ(sheet, "1");
            EXPECT_STREQ(bulks, "1");
            EXPECT_STREQ(direct, "");
            EXPECT_TRUE(messages.messages().empty());
        }
        // In the failing cases both pointers are null, so the free function is called with null
        // here too.
        ruxext_free_item_page(sheet);
        ruxext_free_item_page(bulks);
    }
}

// The project report's scanner fails without a word on a negative position and finds nothing
// past the end, leaving the position where it was.
TEST(HostilePositions, ProjectScannerFailsOnANegativePositionAndFindsNothingPastTheEnd)
{
    scratch_directory dir;
    const std::string report = dir.file("project.txt");
    write_file(report, read_file(samples::project_pages_report));
    const int size = static_cast<int>(std::filesystem::file_size(report));
    project_scanner.area_bulk_mode = false;
    // The two negative starts are the failing ones; the other three lie at or behind the end of
    // the file.
    for (const int start : {-1, INT_MIN, size, size + 1000, INT_MAX}) {
        SCOPED_TRACE("position " + std::to_string(start));
        message_capture messages;
        char component[RPTLINK_DIRECT_TEXT_SIZE] = "untouched";
        unsigned item = 9;
        int kind = 7;
        int position = start;
        char *text = RUVGetNextItemPageAndComp(report.c_str(), &position, component, &item, &kind);
        EXPECT_TRUE(messages.messages().empty());
        if (start < 0) {
            EXPECT_EQ(text, nullptr);
            EXPECT_EQ(position, start);
            // The text is null here, so there is nothing to free, and the checks on item and
            // component apply only to the other starts.
            continue;
        }
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, "1");
        EXPECT_EQ(item, 0u);
        EXPECT_STREQ(component, "");
        ruxext_free_item_page(text);
    }
}

// The anchor exports take any nonzero position for "located" and scan from the report's start.
TEST(HostilePositions, AnchorExportsScanFromTheStartWhateverTheLocatedPosition)
{
    scratch_directory dir;
    const std::string report = dir.file("report.txt");
    write_file(report, read_file(samples::item_report));
    host_list items;
    samples::fill_item_list(items);
    // The export gets a bare pointer with no size, so the caller must provide enough room: 1024
    // bytes per entry of the item list plus 2048. Ten entries would give 12288 bytes.
    std::vector<char> links(static_cast<std::size_t>(list2_length(items)) * 1024 + 2048);
    std::string first_body;
    for (int located : {1, -1, INT_MIN, INT_MAX}) {
        SCOPED_TRACE("position " + std::to_string(located));
        // The cast keeps a minus sign out of the file name and still gives each start a name of
        // its own: -1 becomes 4294967295 with a 32-bit unsigned.
        const std::string body_path = dir.file("body" + std::to_string(static_cast<unsigned>(located)) + ".txt");
        std::FILE *body = std::fopen(body_path.c_str(), "w");
        ASSERT_NE(body, nullptr);
        // Each variable goes in as the located position and is checked again as a result. For the
        // negative starts, a value above zero shows that the call has replaced it.
        int pages = located, blocks = located;
        EXPECT_EQ(RUX_Create_HTML_ItemPage(report.c_str(), links.data(), body, &pages, "<a name=\"_DEST_PAGE_\">\n", items), 1);
        EXPECT_EQ(RUX_Create_HTML_Bulks(report.c_str(), body, &blocks, "<a name=\"_DEST_BULK_\">\n", items), 1);
        // Closing flushes the stream; before that, the file read below could lack the last part of
        // what both exports wrote.
        std::fclose(body);
        EXPECT_GT(pages, 0);
        EXPECT_GT(blocks, 0);
        // The first round's file becomes the reference, and every later start must give the same
        // bytes.
        if (first_body.empty())
            first_body = read_file(body_path);
        EXPECT_EQ(read_file(body_path), first_body);
    }
    // Without this, four empty files would compare as equal and the test would pass with nothing
    // written.
    EXPECT_FALSE(first_body.empty());
}

}  // namespace
}  // namespace rptlink::testing

namespace rptlink::testing {
namespace {

using navigation::take_nav_tree;

// A topic record whose positions are any texts.
rl_list text_record(navigation::tree_builder &tree, const std::string &title, const std::string &start,
                    const std::string &end)
{
    // The positions are the names of entries, not their data words, so a record can carry words or
    // numbers too large for any integer type.
    return tree.list({{title, 0}, {start, 0}, {end, 0}, {"1", 0}});
}

// A topic tree that a host made badly: data words that are no list handles, a deleted list, the
// root inside itself, topic records whose positions are no numbers, lie outside the report or run
// backwards, a record without its positions. The document is written all the same.
TEST(HostileTopicTrees, DataWordsThatAreNoHandlesGiveADocument)
{
    scratch_directory dir;
    const std::string report = dir.file("report.txt");
    const std::string document = dir.file("document.htm");
    write_file(report, read_file(samples::contents_report));
    const std::string size = std::to_string(std::filesystem::file_size(report));
    navigation::tree_builder tree;
    const rl_list deleted = list2_create();
    list2_delete(deleted);
    // Created empty so that its handle already exists when the lists below refer to it. Its own
    // entries are appended once those lists are complete.
    const rl_list root = tree.list({});
    const rl_list sections = tree.list({
        {"Zero", 0},
        {"A number", 987654321},
        {"All ones", ~uint64_t{0}},
        {"Deleted", deleted},
        {"The root", root},
        {"Words", text_record(tree, "Words", "start", "end")},
        {"Past the end", text_record(tree, "Past the end", size, "99999999999999999999")},
        {"Backwards", text_record(tree, "Backwards", "5000", "100")},
        {"Negative", text_record(tree, "Negative", "-40", "-1")},
        {"Short record", tree.list({{"Short record", 0}, {"12", 0}})},
        {"Whole report", text_record(tree, "Whole report", "0", size)},
    });
    // The same sections list hangs under "AREA 1" and under "Appendices", so each bad entry is
    // reached by two ways. "AREA 3" leads back to the root.
    const rl_list groups = tree.list({{"AREA 1", sections}, {"AREA 2", 424242}, {"AREA 3", root}});
    list2_append_to_end(root, "Appendices", sections);
    list2_append_to_end(root, "Report Group Information", groups);
    list2_append_to_end(root, "Not a list", 31337);
    // Closes the shortest possible cycle: a walk that followed every handle without a limit would
    // never end.
    list2_append_to_end(root, "Itself", root);

    host_list items;
    rl_list nav_tree = 0;
    char title[RPTLINK_NAME_SIZE] = "";
    message_capture messages;
    ASSERT_EQ(list2_to_html(report.c_str(), root, &nav_tree, title, samples::navigation_template.c_str(),
                            document.c_str(), items, items, 0),
              RPTLINK_NAV_DONE);
    EXPECT_STREQ(title, "report.txt");
    EXPECT_GT(take_nav_tree(nav_tree).size(), 200u);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(own_files_in(dir.path()), std::vector<std::string>{});
    const std::string written = read_file(document);
    EXPECT_TRUE(written.starts_with("<! RUV FILE>"));
    // The whole report is in the document, once for each place the tree names it.
    EXPECT_NE(written.find(with_line_ends(read_file(samples::contents_report), host_line_ends).substr(0, 2000)),
              std::string::npos);
    // The block's name joins the topic's title and its area, with the blank in "AREA 1" turned
    // into an underscore.
    char *block = sphtml_extract_URL("Whole report_AREA_1", document.c_str());
    ASSERT_NE(block, nullptr);
    sphtml_url_free_buffer(block);
}

// Documents that are no navigation documents: the extraction finds no block, or the block a
// marker line names, and nothing else.
TEST_P(HostileReports, ExtractionFindsNoBlockInAHostileDocument)
{
    message_capture quiet;
    for (const char *name : {"Project Information", "#", "", "AREA_1"}) {
        // The hostile report itself is passed as the document. The names include an empty one and
        // a lone "#", which must not match anything by accident.
        char *block = sphtml_extract_URL(name, report.c_str());
        EXPECT_EQ(block, nullptr) << name;
        sphtml_url_free_buffer(block);
    }
    EXPECT_TRUE(quiet.messages().empty());
}

// A navigation document over a hostile report: the topic covers the whole report, whose lines
// reach the document as they are.
TEST_P(HostileReports, NavigationDocumentHoldsTheReportText)
{
    navigation::tree_builder tree;
    const long long end = static_cast<long long>(size());
    // All three topics span the report from byte 0 to its end. The offsets fit the file because
    // SetUp() writes it with the text's own length.
    const rl_list root = tree.list({{"Appendices", tree.list({{"Detailed bulks", tree.record("Detailed bulks", 0, end)},
                                                              {"Design data sheets", tree.record("Design data sheets", 0, end)},
                                                              {"Equipment List", tree.record("Equipment List", 0, end)}})}});
    const std::string document = dir.file("navigation.htm");
    rl_list nav_tree = 0;
    ASSERT_EQ(list2_to_html(report.c_str(), root, &nav_tree, nullptr, samples::navigation_template.c_str(),
                            document.c_str(), items, items, 0),
              RPTLINK_NAV_DONE);
    take_nav_tree(nav_tree);
    EXPECT_EQ(own_files_in(dir.path()), std::vector<std::string>{});
    const std::string written = read_file(document);
    if (GetParam().text.find('\0') == std::string::npos && GetParam().text.find('\r') == std::string::npos) {
        // For the empty report this holds by itself, as an empty string is found in any text; the
        // block lookup below still checks that document.
        EXPECT_NE(written.find(with_line_ends(GetParam().text, host_line_ends)), std::string::npos)
            << "the report text is not in the document";
    }
    char *block = sphtml_extract_URL("Appendices", document.c_str());
    EXPECT_NE(block, nullptr);
    sphtml_url_free_buffer(block);
}

}  // namespace
}  // namespace rptlink::testing
