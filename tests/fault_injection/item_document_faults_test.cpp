// The item report document, whole and in its earlier form, and the template and anchor exports
// with a request failing, one after the other: a conversion either writes the same document as
// without the failure, or returns 0 and leaves the earlier document at its path as it was; none
// leaves a file of its own behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include <sqlite3.h>

#include "fault_fixtures.h"
#include "vrbsob.h"
#include "item_document/item_document_state.h"
#include "rptlink/rptlink.h"
#include "sweep.h"

namespace rptlink::testing {
namespace {

using fault::request_kind;
using faults::only_messages;

using samples::cannot_seek_location;
using samples::cannot_seek_position;
using samples::out_of_memory_growth;
using samples::out_of_memory_line;
using samples::out_of_memory_text;

class ItemDocumentFaults : public ::testing::TestWithParam<request_kind> {
protected:
    bool memory() const { return GetParam() == request_kind::memory; }

    void SetUp() override
    {
        write_file(report, read_file(faults::item_report_source), line_ends::lf);
        write_file(page_template, read_file(faults::item_report_template_source), line_ends::lf);
        faults::fill_item_list(items);
        for (const auto &[name, number] : items.entries())
            list2_append_to_end(names, name.c_str(), 0);
        std::filesystem::create_directories(out);
        attach_display_names();
    }
    void TearDown() override { vrbsob_attach(odb_id, nullptr); }

    // Display names for two of the items, so that captions come from the database as well as
    // from the item texts.
    void attach_display_names()
    {
        const std::string path = dir.file("names.db");
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE object_attributes(object TEXT, attribute TEXT, value TEXT, "
                               "PRIMARY KEY(object, attribute));"
                               "INSERT INTO object_attributes VALUES('EPMP PUMP #1 A', 'Display Name', 'EPMP          Pump one');"
                               "INSERT INTO object_attributes VALUES('C-3 COMPONENT 3', 'Display Name', 'C-3           Component');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        ASSERT_EQ(vrbsob_attach(odb_id, path.c_str()), 1);
    }

    std::string cannot_open() const { return samples::cannot_open(report); }
    ::testing::AssertionResult only_scanner_messages(const message_capture &capture) const
    {
        if (memory())
            return only_messages(capture, {out_of_memory_text, out_of_memory_line, out_of_memory_growth});
        return only_messages(capture, {cannot_open(), cannot_seek_position, cannot_seek_location});
    }

    // Only the document may be left in the output directory, and a file whose removal the
    // system refused.
    std::vector<std::string> stray_files(const fault_run &run) const
    {
        const std::string refused = faults::removal_refused(run.failed, run.path);
        return faults::stray_files(out, [&](const std::string &name) { return name == "document.htm" || name == refused; });
    }
    // Each run starts over an earlier document, which a failed conversion leaves as it was.
    void write_earlier_document() const
    {
        faults::empty_directory(out);
        write_file(document, earlier_document, line_ends::lf);
    }
    static constexpr std::string_view earlier_document = "<html>an earlier document</html>\n";

    scratch_directory dir;
    const std::string report = dir.file("report.txt");
    const std::string page_template = dir.file("template.htm");
    const std::filesystem::path out = dir.path() / "out";
    const std::string document = (out / "document.htm").string();
    host_list items;
    host_list names;
    static constexpr unsigned odb_id = 12;
};

// The document without the rows of the links table, as it is written when memory for the rows
// runs out.
std::string without_rows(const std::string &document)
{
    // The document holds the pieces with the host's line ends.
    const item_html_template_pieces &pieces = *item_html_templates;
    const std::string links_start = with_line_ends(pieces.links_start, host_line_ends);
    const std::string links_end = with_line_ends(pieces.links_end, host_line_ends);
    const std::size_t start = document.find(links_start);
    if (start == std::string::npos)
        return {};
    const std::size_t rows = start + links_start.size();
    const std::size_t end = document.find(links_end, rows);
    if (end == std::string::npos)
        return {};
    return document.substr(0, rows) + document.substr(end);
}

// A template whose anchor pattern stands above its title line: its pieces are found only when
// the template is read again from its start.
const std::string anchor_pattern_first = lines({
    "<a name=\"_DEST_PAGE_\"></a><a name=\"_DEST_BULK_\"></a>",
    "<html><head><title>_TITLE_</title></head>",
    "<table>_LINKS_TABLE_START_ _LINKS_BODY_START_",
    "<TR><td>_LEAF1_ _ITEM_NUM_</td><td><a href=\"#_TARGET_DATA_\">_ITEM_PAGE_LINK_</a></td>"
    "<td><a href=\"#_TARGET_MAXI_\">_MAXI_BLOCK_LINK_</a></td><td><a href=\"#_TARGET_BULK_\">_BULK_LINK_</a></td></TR>",
    "</table>_LINKS_TABLE_END_",
    "<pre>_FINAL_",
    "</pre></html>",
});

TEST_P(ItemDocumentFaults, DocumentIsWrittenWholeOrTheConversionFails)
{
    for (const bool pattern_first : {false, true}) {
        SCOPED_TRACE(pattern_first ? "the anchor pattern above the title" : "the example template");
        if (pattern_first)
            write_file(page_template, anchor_pattern_first, line_ends::lf);
        ASSERT_EQ(rux_to_html(report.c_str(), page_template.c_str(), document.c_str(), items, names, odb_id), 1);
        const std::string complete = read_file(document);
        const std::string rows_left_out = without_rows(complete);
        ASSERT_FALSE(rows_left_out.empty());
        ASSERT_NE(rows_left_out, complete);
        ASSERT_NE(complete.find("Pump one"), std::string::npos) << "no caption from the database";
        std::optional<message_capture> capture;
        const request_names failed = sweep(
            GetParam(),
            [&] {
                write_earlier_document();
                capture.reset(), capture.emplace();
            },
            [&] { return rux_to_html(report.c_str(), page_template.c_str(), document.c_str(), items, names, odb_id); },
            [&](int result, const fault_run &run) {
                EXPECT_EQ(stray_files(run), std::vector<std::string>{});
                EXPECT_TRUE(capture->messages().empty());
                if (result == 0) {
                    EXPECT_TRUE(run.injected) << "the conversion failed without a failure";
                    EXPECT_EQ(read_file(document), earlier_document);
                    return;
                }
                ASSERT_EQ(result, 1);
                const std::string written = read_file(document);
                // The links table's rows are left out, not the document, when memory runs out for
                // them. A failed request that did not matter (a seek to where the file already is)
                // leaves the document whole.
                if (written != complete) {
                    EXPECT_TRUE(memory() && run.injected) << "a request failed, and a wrong document was reported as written";
                    EXPECT_TRUE(faults::same_text(written, rows_left_out));
                }
            });
        EXPECT_EQ(failed, (memory() ? request_names{"new"} : request_names{"close", "open", "remove", "rename", "write"}))
            << "the kinds of request that failed over the sweep";
    }
}

TEST_P(ItemDocumentFaults, EarlierDocumentIsWrittenWholeOrTheConversionFails)
{
    void *item_list = reinterpret_cast<void *>(static_cast<uintptr_t>(items.handle()));
    std::vector<char> report_path(report.begin(), report.end()), template_path(page_template.begin(), page_template.end()),
        document_path(document.begin(), document.end());
    for (auto *path : {&report_path, &template_path, &document_path})
        path->push_back('\0');
    ASSERT_EQ(rux_to_html_old(report_path.data(), template_path.data(), document_path.data(), item_list), 1);
    const std::string complete = read_file(document);
    std::optional<message_capture> capture;
    const request_names failed = sweep(
        GetParam(),
        [&] {
            write_earlier_document();
            capture.reset(), capture.emplace();
        },
        [&] { return rux_to_html_old(report_path.data(), template_path.data(), document_path.data(), item_list); },
        [&](int result, const fault_run &run) {
            EXPECT_EQ(stray_files(run), std::vector<std::string>{});
            EXPECT_TRUE(only_scanner_messages(*capture));
            if (result == 0) {
                EXPECT_TRUE(run.injected) << "the conversion failed without a failure";
                EXPECT_EQ(read_file(document), earlier_document);
                return;
            }
            ASSERT_EQ(result, 1);
            // A scan that cannot read the report tells the user, and its part of the document
            // is left out; nothing else may be missing.
            if (capture->messages().empty()) {
                EXPECT_TRUE(faults::same_text(read_file(document), complete))
                    << "a request failed, and a wrong document was reported as written";
            } else {
                EXPECT_FALSE(memory());
            }
        });
    EXPECT_EQ(failed, (memory() ? request_names{"new"} : request_names{"close", "open", "remove", "rename", "seek", "write"}))
        << "the kinds of request that failed over the sweep";
}

// A stream that the test opens as a host does, closed with the scope.
struct host_stream {
    std::FILE *file = nullptr;
    host_stream() = default;
    host_stream(const std::string &path, const char *mode) : file(std::fopen(path.c_str(), mode)) {}
    ~host_stream()
    {
        if (file)
            std::fclose(file);
    }
    host_stream(const host_stream &) = delete;
    host_stream &operator=(const host_stream &) = delete;
};

TEST_P(ItemDocumentFaults, TemplatePiecesAreReadWholeOrTheReadFails)
{
    int complete_result = 0;
    {
        // 0: the template's last line ends with a line end, and the read after it fails inside
        // the final piece.
        host_stream stream(page_template, "r");
        complete_result = ruxhtml_get_templates(stream.file);
    }
    const item_html_template_pieces complete = *item_html_templates;
    ASSERT_FALSE(complete.final_block.empty());
    // What an earlier read stored: a read either replaces it with the template's pieces or,
    // when memory runs out, leaves it as it was.
    const item_html_template_pieces earlier{"earlier dest_page", "earlier dest_bulk", "earlier links_start",
                                            "earlier links_row", "earlier links_end", "earlier final_block"};
    std::unique_ptr<host_stream> stream;
    auto prepare = [&] {
        stream = std::make_unique<host_stream>(page_template, "r");
        *item_html_templates = earlier;
    };
    auto call = [&] { return ruxhtml_get_templates(stream->file); };
    auto check = [&](int result, const fault_run &run) {
        const item_html_template_pieces &read = *item_html_templates;
        if (run.injected && read.dest_page == earlier.dest_page) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(read.dest_bulk, earlier.dest_bulk);
            EXPECT_EQ(read.links_start, earlier.links_start);
            EXPECT_EQ(read.links_row, earlier.links_row);
            EXPECT_EQ(read.links_end, earlier.links_end);
            EXPECT_EQ(read.final_block, earlier.final_block);
            return;
        }
        EXPECT_EQ(result, complete_result);
        EXPECT_EQ(read.dest_page, complete.dest_page);
        EXPECT_EQ(read.dest_bulk, complete.dest_bulk);
        EXPECT_EQ(read.links_start, complete.links_start);
        EXPECT_EQ(read.links_row, complete.links_row);
        EXPECT_EQ(read.links_end, complete.links_end);
        EXPECT_EQ(read.final_block, complete.final_block);
    };
    // The host's stream is read with the host's own functions: the library opens, writes and
    // moves in no file of its own.
    if (GetParam() == request_kind::file_operation) {
        prepare();
        check(run_without_requests(GetParam(), call), fault_run{});
    } else {
        const request_names failed = sweep(GetParam(), prepare, call, check);
        EXPECT_EQ(failed, request_names{"new"}) << "the kinds of request that failed over the sweep";
    }
}

// What the two anchor exports leave: their result, the position, the body stream and the links.
struct anchored_parts {
    int result = 0;
    int position = 0;
    std::string body;
    std::string links;
};

class AnchorExports {
public:
    AnchorExports(const std::string &page_template, const std::string &body_path, rl_list items)
        : page_template_(page_template), body_path_(body_path), items_(items),
          links_(static_cast<std::size_t>(list2_length(items)) * 1024 + 2048 + guard, '\0')
    {
    }

    // The template's pieces read and a fresh body stream, as a host has them before the calls.
    void prepare()
    {
        host_stream stream(page_template_, "r");
        ruxhtml_get_templates(stream.file);
        body_.reset();
        body_ = std::make_unique<host_stream>(body_path_, "w+");
        std::fill(links_.begin(), links_.end(), '#');
    }

    int item_pages(const std::string &report, int &position)
    {
        return RUX_Create_HTML_ItemPage(report.c_str(), links_.data(), body_->file, &position,
                                        item_html_templates->dest_page.c_str(), items_);
    }
    int bulk_blocks(const std::string &report, int &position)
    {
        return RUX_Create_HTML_Bulks(report.c_str(), body_->file, &position,
                                     item_html_templates->dest_bulk.c_str(), items_);
    }

    anchored_parts parts(int result, int position)
    {
        anchored_parts parts{result, position, {}, {}};
        std::fflush(body_->file);
        parts.body = read_file(body_path_);
        const std::size_t capacity = links_.size() - guard;
        for (std::size_t i = capacity; i < links_.size(); ++i)
            EXPECT_EQ(links_[i], '#') << "the links buffer was written past its size";
        const std::size_t end = std::find(links_.begin(), links_.begin() + capacity, '\0') - links_.begin();
        parts.links.assign(links_.data(), end);
        return parts;
    }

private:
    static constexpr std::size_t guard = 64;
    std::string page_template_;
    std::string body_path_;
    rl_list items_;
    std::vector<char> links_;
    std::unique_ptr<host_stream> body_;
};

TEST_P(ItemDocumentFaults, AnchoredItemPagesAndBulkBlocksAreWrittenWholeOrStop)
{
    int first_sheet = 0, listing = 0;
    {
        char direct[RPTLINK_DIRECT_TEXT_SIZE];
        unsigned item = 0;
        int kind = 0;
        ruxext_free_item_page(Get_ItemPage_and_Direct_many(report.c_str(), direct, &first_sheet, &item, 1, &kind));
        ruxext_free_item_page(Get_Item_Bulks(report.c_str(), &listing, &item, 1, items));
    }
    ASSERT_GT(first_sheet, 0);
    ASSERT_GT(listing, 0);
    AnchorExports anchors(page_template, dir.file("body.txt"), items);
    for (const bool bulks : {false, true}) {
        SCOPED_TRACE(bulks ? "bulk blocks" : "item pages");
        const int located = bulks ? listing : first_sheet;
        auto run_export = [&] {
            int position = located;
            const int result = bulks ? anchors.bulk_blocks(report, position) : anchors.item_pages(report, position);
            return std::make_pair(result, position);
        };
        anchors.prepare();
        const auto [complete_result, complete_position] = run_export();
        const anchored_parts complete = anchors.parts(complete_result, complete_position);
        ASSERT_EQ(complete.result, 1);
        ASSERT_FALSE(complete.body.empty());
        std::optional<message_capture> capture;
        const request_names failed = sweep(
            GetParam(),
            [&] {
                anchors.prepare();
                capture.reset(), capture.emplace();
            },
            run_export,
            [&](const std::pair<int, int> &outcome, const fault_run &run) {
                const anchored_parts written = anchors.parts(outcome.first, outcome.second);
                EXPECT_TRUE(only_scanner_messages(*capture));
                if (written.result == 0) {
                    EXPECT_TRUE(run.injected);
                    EXPECT_EQ(written.position, located) << "a failed call moved the position";
                    return;
                }
                ASSERT_EQ(written.result, 1);
                if (!run.injected || memory() || written.body == complete.body) {
                    EXPECT_FALSE(run.injected && memory()) << "memory ran out, and the parts were written as if not";
                    EXPECT_TRUE(faults::same_text(written.body, complete.body));
                    EXPECT_TRUE(faults::same_text(written.links, complete.links));
                    EXPECT_EQ(written.position, complete.position);
                    return;
                }
                // A scan that cannot open or move in the report ends the parts where it stopped.
                EXPECT_EQ(complete.body.compare(0, written.body.size(), written.body), 0)
                    << "the body is no beginning of the complete body";
                EXPECT_FALSE(capture->messages().empty());
            });
        EXPECT_EQ(failed, (memory()
                           ? request_names{"new"} : bulks ? request_names{"open", "seek"} : request_names{"open"}))
            << "the kinds of request that failed over the sweep";
    }
}

INSTANTIATE_TEST_SUITE_P(Requests, ItemDocumentFaults, ::testing::Values(request_kind::memory, request_kind::file_operation),
                         [](const auto &info) { return info.param == request_kind::memory ? "Memory" : "Files"; });

}  // namespace
}  // namespace rptlink::testing
