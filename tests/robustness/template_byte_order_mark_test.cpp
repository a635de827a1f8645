// A template saved with a UTF-8 byte order mark (as Notepad saves it) gives every export the
// same output as the template without it: the mark does not land after a document's marker
// line, before its doctype, nor at the start of a page.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "item_document/item_document_state.h"
#include "support/fixtures.h"
#include "support/sample_inputs.h"
#include "rptlink/rptlink.h"

namespace rptlink::testing {
namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// The example template as it is and with the mark before its first line.
struct template_pair {
    // These are the paths of the two files, not their texts.
    std::string plain, marked;
};
template_pair write_templates(const scratch_directory &dir, const std::string &example)
{
    // Both files come from this one string, so they differ by the three bytes of the mark and
    // nothing else.
    const std::string text = read_file(example);
    write_file(dir.file("plain.htm"), text);
    write_file(dir.file("marked.htm"), std::string(byte_order_mark) + text);
    return {dir.file("plain.htm"), dir.file("marked.htm")};
}

void expect_no_mark(const std::string &output)
{
    // Looks for the mark anywhere in the output, since a template is cut into pieces and the mark
    // could end up wherever the first piece goes.
    EXPECT_EQ(output.find(byte_order_mark), std::string::npos);
    // For an output without a line end, find() gives npos, and adding 1 wraps it to 0. The
    // comparison below then looks at the start of the output and stays in range.
    const std::size_t second_line = output.find('\n') + 1;
    // The doctype may be the very first text, or come straight after a one-line marker. With the
    // mark in front of it, neither test would hold.
    EXPECT_TRUE(output.starts_with("<!DOCTYPE") || output.compare(second_line, 9, "<!DOCTYPE") == 0)
        << output.substr(0, 80);
}

TEST(TemplateByteOrderMark, ItemReportDocumentsAreAsWithoutIt)
{
    scratch_directory dir;
    const template_pair templates = write_templates(dir, samples::item_report_template);
    const std::string report = dir.file("report.txt");
    write_file(report, read_file(samples::item_report));
    // Each round adds two documents, first from rux_to_html and then from the earlier conversion.
    // Indexes 0 and 1 are thus the plain template's and 2 and 3 the marked one's, which is why 2
    // is compared with 0 and 3 with 1.
    std::vector<std::string> documents;
    for (const std::string &page_template : {templates.plain, templates.marked}) {
        host_list items, names;
        samples::fill_item_list(items);
        // Both conversions write to this path in both rounds, so each document is read back before
        // the next call replaces it.
        const std::string document = dir.file("document.htm");
        ASSERT_EQ(rux_to_html(report.c_str(), page_template.c_str(), document.c_str(), items, names, 0), 1);
        documents.push_back(read_file(document));
        std::vector<char> report_path(report.begin(), report.end()), template_path(page_template.begin(), page_template.end()),
            earlier(document.begin(), document.end());
        // The vectors are built from the strings' characters only, so the terminating null has to
        // be added before they are passed as C strings.
        for (auto *text : {&report_path, &template_path, &earlier})
            text->push_back('\0');
        ASSERT_EQ(rux_to_html_old(report_path.data(), template_path.data(), earlier.data(),
                                  reinterpret_cast<void *>(static_cast<uintptr_t>(items.handle()))),
                  1);
        documents.push_back(read_file(document));
    }
    EXPECT_EQ(documents[2], documents[0]);
    EXPECT_EQ(documents[3], documents[1]);
    expect_no_mark(documents[2]);
    expect_no_mark(documents[3]);

    // A host that reads the template from its own stream gets the same pieces.
    std::vector<item_html_template_pieces> pieces;
    std::vector<int> results;
    for (const std::string &page_template : {templates.plain, templates.marked}) {
        // Here the export gets an open stream, positioned before the mark, instead of a path. The
        // pieces it reads land in the global item_html_templates, which is cleared before each
        // round and copied after it, so that no piece of the plain template can stand in for one
        // of the marked.
        std::FILE *stream = std::fopen(page_template.c_str(), "r");
        ASSERT_NE(stream, nullptr);
        *item_html_templates = {};
        results.push_back(ruxhtml_get_templates(stream));
        std::fclose(stream);
        pieces.push_back(*item_html_templates);
    }
    EXPECT_EQ(results[1], results[0]);
    // Without this check, two empty pieces would count as equal.
    EXPECT_FALSE(pieces[0].links_start.empty());
    EXPECT_EQ(pieces[1].links_start, pieces[0].links_start);
    EXPECT_EQ(pieces[1].final_block, pieces[0].final_block);
    *item_html_templates = {};
}

TEST(TemplateByteOrderMark, ItemPagesAreAsWithoutIt)
{
    // The two sets of pages are written one after the other and compared byte for byte, so the
    // time has to be the same for both.
    const scoped_environment_variable epoch("SOURCE_DATE_EPOCH", "0");
    // The pages of both templates have the same names, so each set needs its own directory or the
    // second would overwrite the first.
    scratch_directory dir, plain_pages, marked_pages;
    const template_pair templates = write_templates(dir, samples::item_page_template);
    const std::string report = dir.file("report.txt");
    write_file(report, read_file(samples::item_report));
    // The pairs hold pointers, so the directories themselves are not copied.
    for (const auto &[page_template, pages] : {std::pair{&templates.plain, &plain_pages}, std::pair{&templates.marked, &marked_pages}}) {
        host_list items, numbers, page_names, texts;
        samples::fill_item_list(items);
        ASSERT_EQ(RUX_Create_indiv_files(report.c_str(), page_template->c_str(), pages->with_separator().c_str(),
                                         numbers, page_names, texts, items),
                  1);
    }
    const std::vector<std::string> names = directory_entries(plain_pages.path());
    // With no pages at all, the loop below would compare nothing and the test would pass.
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(directory_entries(marked_pages.path()), names);
    for (const std::string &name : names) {
        const std::string page = read_file(marked_pages.file(name));
        EXPECT_EQ(page, read_file(plain_pages.file(name))) << name;
        expect_no_mark(page);
    }
}

TEST(TemplateByteOrderMark, NavigationDocumentsAreAsWithoutIt)
{
    scratch_directory dir;
    const template_pair templates = write_templates(dir, samples::navigation_template);
    const std::string report = dir.file("report.txt");
    write_file(report, read_file(samples::contents_report));
    std::vector<std::string> documents;
    for (const std::string &page_template : {templates.plain, templates.marked}) {
        // The report's path is passed as a writable C string, built afresh for each round so that
        // both calls start from the same characters.
        std::vector<char> path(report.begin(), report.end());
        path.push_back('\0');
        host_list items, names;
        const std::string document = dir.file("navigation.htm");
        ASSERT_EQ(sp_link_splitter_htm(path.data(), page_template.c_str(), document.c_str(), nullptr, items, names, 0),
                  RPTLINK_NAV_DONE);
        documents.push_back(read_file(document));
    }
    // Index 0 is the plain template's document and 1 the marked one's.
    EXPECT_EQ(documents[1], documents[0]);
    expect_no_mark(documents[1]);
}

}  // namespace
}  // namespace rptlink::testing
