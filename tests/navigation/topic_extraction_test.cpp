// Single blocks taken out of a navigation document by the name the host has for them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "navigation_fixtures.h"
#include "rptlink/rptlink.h"

namespace {

using namespace rptlink::testing;
using namespace rptlink::testing::navigation;

// Lets unique_ptr hand the buffer back to the library's own free function instead of delete; a
// null pointer never reaches it.
struct extract_release {
    void operator()(char *text) const { sphtml_url_free_buffer(text); }
};

// The block, or nothing.
std::optional<std::string> extract(const std::string &name, const std::string &document)
{
    const std::unique_ptr<char, extract_release> text(sphtml_extract_URL(name.c_str(), document.c_str()));
    if (!text)
        return std::nullopt;
    // Copied before the return, because the buffer is freed when text goes out of scope.
    return std::string(text.get());
}

class TopicExtraction : public ::testing::Test {
protected:
    // The path is the same on each call within a test, so a document has to be extracted from
    // before the next one is written.
    std::string write(const std::string &text)
    {
        const std::string path = directory.file("document.htm");
        write_file(path, text);
        return path;
    }
    scratch_directory directory;
};

const std::string master = lines({"<!START \"Master_summary\">", "text A", "<!END \"Master_summary\">"});
const std::string master2 = lines({"<!START \"Master_summary_2\">", "text B", "<!END \"Master_summary_2\">"});
// Two sections nest inside, so a search for this chapter must pass their end markers and stop only
// at the one bearing its own name.
const std::string chapter =
    lines({"<!START \"Project_Information\">"}) + master + master2 + lines({"<!END \"Project_Information\">"});
// Text follows the end marker on its line; the expected block keeps that whole line.
const std::string dollar = lines({"<!START \"A$B\">", "text C", "<!END \"A$B\"> and more"});
const std::string unended = lines({"<!START \"No_end\">", "text D", "last line"});

TEST_F(TopicExtraction, TheNameTheHostHasFindsItsBlockAlone)
{
    // The block without an end marker has to stay last, since its expected text runs to the end of
    // the document.
    const std::string document = write(lines({"<! RUV FILE>", "<html>"}) + chapter + dollar + unended);
    message_capture messages;
    struct request {
        std::string name;
        std::optional<std::string> block;
    };
    // One leading "#" is dropped, then blanks match "_" and any further "#" matches "$". So "#A#B"
    // finds A$B, while "##A#B" becomes "$A$B", which no marker carries.
    const std::vector<request> requests = {
        {"Project Information", chapter},  // a chapter holds its sections
        {"#Project Information", chapter},
        {"Project_Information", chapter},
        {"Master_summary", master},  // not the block whose name it begins
        {"#Master summary 2", master2},
        {"A#B", dollar},
        {"#A#B", dollar},
        {"##A#B", std::nullopt},  // one "#" dropped, the other is "$"
        {"No end", unended},      // no end marker: to the end of the document
        {"Missing", std::nullopt},
        {"", std::nullopt},
        {"Master", std::nullopt},
    };
    for (const request &r : requests)
        EXPECT_EQ(extract(r.name, document), r.block) << '"' << r.name << '"';
    // A document that can't be found gives nothing, and the check below expects no message for it
    // either.
    EXPECT_EQ(extract("Master_summary", directory.file("missing.htm")), std::nullopt);
    EXPECT_TRUE(messages.messages().empty());
}

// After 500 filler characters only 11 of the marker's 16 fit into the first 511, so the piece ends
// at <!START "Sp.
TEST_F(TopicExtraction, MarkersAreReadInLinesOf511Characters)
{
    // A marker split between two pieces of a long line is not found.
    EXPECT_EQ(extract("Split", write(lines({std::string(500, 'x') + "<!START \"Split\">", "text"}))), std::nullopt);
    // Here 400 + 16 = 416 characters fit in one piece. The block starts with the line holding the
    // marker, so the filler comes back too.
    const std::string found = lines({std::string(400, 'x') + "<!START \"Whole\">", "text", "<!END \"Whole\">"});
    EXPECT_EQ(extract("Whole", write(found)), found);
}

TEST_F(TopicExtraction, ALargeBlockComesWhole)
{
    std::string block = lines({"<!START \"Large\">"});
    // 400 lines of 301 characters make 120,400, and the changing letter exposes a lost or repeated
    // line.
    for (int i = 0; i < 400; ++i)
        block += std::string(300, static_cast<char>('a' + i % 26)) + "\n";
    block += lines({"<!END \"Large\">"});
    EXPECT_EQ(extract("Large", write(block + lines({"after"}))), block);
}

TEST_F(TopicExtraction, EveryItemBlockOfADocumentEndsWithItsItem)
{
    converter files;
    tree_builder tree;
    const std::string rule = " " + std::string(127, '=');
    const std::string report = lines({area_bulk_title, area_bulk_item("SD", "005", "1,000"), "         GRADING",
                                      area_bulk_item("SD", "006", "2,000"), rule});
    files.report(report);
    // Measured with the host's line ends, as the record has to span the report as it is stored on
    // disk.
    const long size = static_cast<long>(with_line_ends(report, host_line_ends).size());
    const rl_list list = tree.list({{"Equipment List", tree.record("Equipment List", 0, size)}});
    ASSERT_EQ(files.convert(tree.list({{"Report Group Information", tree.list({{"AREA 1", list}})}})), RPTLINK_NAV_DONE);
    const std::string document = files.document_path();
    // The continuation line stays with its item; the next item line ends the block.
    EXPECT_EQ(extract("_DD_SD005_ROADS", document),
              opens("_DD_SD005_ROADS") + heading("SD005 ROADS", "_DD_SD005_ROADS") + "\n" +
                  lines({area_bulk_item("SD", "005", "1,000"), "         GRADING"}) + closes("_DD_SD005_ROADS"));
    // The last item has no successor: the rule line ends it and is left out.
    EXPECT_EQ(extract("#_DD_SD006_FENCE", document),
              opens("_DD_SD006_FENCE") + heading("SD006 FENCE", "_DD_SD006_FENCE") + "\n" +
                  lines({area_bulk_item("SD", "006", "2,000")}) + closes("_DD_SD006_FENCE"));
}

}  // namespace
