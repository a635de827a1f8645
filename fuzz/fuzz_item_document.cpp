// The whole-report conversions with their template: the input is the template, a NUL byte,
// then the report; an input without a NUL byte is a report converted with a template that holds
// every piece. Both conversions run on it, the template is read once more from a stream, and the
// two anchor exports write into a stream with a links buffer of exactly the documented size.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "item_document/item_document_state.h"
#include "fuzz_support.h"
#include "rptlink/rptlink.h"

namespace {

using namespace rptlink::fuzz;

// Adjacent literals are joined with nothing between them, so the written-out \n is what parts the
// template's lines.
constexpr std::string_view full_template =
    "<html><head><title>_TITLE_</title>\n"
    "<a name=\"_DEST_PAGE_\"></a>\n"
    "<a name=\"_DEST_BULK_\"></a>\n"
    "<table>_LINKS_TABLE_START_\n"
    "<tr><th>item</th></tr> _LINKS_BODY_START_\n"
    "<TR><td>_LEAF1_ _ITEM_NUM_</td><td><a href=\"#_TARGET_DATA_\">_ITEM_PAGE_LINK_</a></td>\n"
    "<td><a href=\"#_TARGET_MAXI_\">_MAXI_BLOCK_LINK_</a></td><td><a href=\"#_TARGET_BULK_\">_BULK_LINK_</a></td>\n"
    "<td><a href=\"#_TARGET_PAGE_\">_ITEM_PAGE_</a></td></TR>\n"
    "</table>_LINKS_TABLE_END_\n"
    "<pre>_FINAL_\n"
    "</pre></html>\n";

// Runs after each conversion with its result. marked is true only for rux_to_html, as the document
// of rux_to_html_old is not held to the kind marker.
void check_document(const std::string &document, int result, bool marked)
{
    check(result == 0 || result == 1, "a result other than 0 or 1");
    // Stands before the return for result 0, so a conversion that gives up must have removed its
    // own files too.
    check(!own_files_left(scratch_directory()), "the body file or the document's own file was left");
    if (result != 1)
        return;
    const std::string text = read_bytes(document);
    if (marked)
        check(text.starts_with("<! RUX FILE>"), "the document lacks its kind marker");
#if !defined(_WIN32)
    // These pieces are process-wide and still those of the conversion just run, so this has to be
    // compared before write_anchors reads the template again.
    const std::string &final_block = rptlink::item_html_templates->final_block;
    check(text.ends_with(final_block + "\n"), "the document does not end with the final piece");
#endif
}

// Reads the template through the exported stream reader, then hands the pieces it left in
// item_html_templates to the two anchor exports. Both exports append to the same open body stream.
void write_anchors(const std::string &report, const std::string &template_path, rl_list items)
{
    std::FILE *page_template = std::fopen(template_path.c_str(), "r");
    check(page_template != nullptr, "cannot open the template");
    // Either result is accepted, and the exports below run in both cases with whatever pieces are
    // then in place.
    const int read = ruxhtml_get_templates(page_template);
    std::fclose(page_template);
    check(read == 0 || read == 1, "the template reader gave another result than 0 or 1");

    const std::string body_path = scratch_file("body.txt");
    std::FILE *body = std::fopen(body_path.c_str(), "w");
    check(body != nullptr, "cannot create the body file");
    // 1024 bytes for each item and 2048 more: three items give 5120, and the vector then holds
    // 5136.
    const std::size_t capacity = static_cast<std::size_t>(list2_length(items)) * 1024 + 2048;
    std::vector<char> links(capacity + 16, '#');
    const rptlink::item_html_template_pieces &pieces = *rptlink::item_html_templates;
    int position = 1;
    check(RUX_Create_HTML_ItemPage(report.c_str(), links.data(), body, &position, pieces.dest_page.c_str(), items) == 1,
          "the item page anchors failed");
    // The 16 bytes past the capacity were filled with '#' and are not part of what the export may
    // use, so a change in them shows a write beyond the documented size.
    check(std::string_view(links.data() + capacity, 16) == std::string_view("################"),
          "the links buffer was overrun");
    int listing = 1;
    check(RUX_Create_HTML_Bulks(report.c_str(), body, &listing, pieces.dest_bulk.c_str(), items) == 1,
          "the bulk block anchors failed");
    std::fclose(body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    silence_messages();
    // Clears what the previous input left in the process, so that a result depends on this input
    // alone.
    reset_library_state();
    // The paths are made once per process, while the files behind them are written anew for every
    // input.
    static const std::string report = scratch_file("report.txt");
    static const std::string template_path = scratch_file("template.htm");
    static const std::string document = scratch_file("report.htm");
    write_template_and_report(as_text(data, size), full_template, template_path, report);
    // Taken before the first conversion, to compare with the file once both have run.
    const std::string report_text = read_bytes(report);

    host_list items, names;
    fill_item_list(items.get());
    fill_item_list(names.get());
    check_document(document, rux_to_html(report.c_str(), template_path.c_str(), document.c_str(), items.get(),
                                         names.get(), 0),
                   true);
    // The older export takes writable pointers, so it gets copies and cannot alter the static
    // paths used by later inputs.
    std::string report_arg = report, template_arg = template_path, document_arg = document;
    check_document(document, rux_to_html_old(report_arg.data(), template_arg.data(), document_arg.data(),
                                             reinterpret_cast<void *>(static_cast<uintptr_t>(items.get()))),
                   false);
    check(read_bytes(report) == report_text, "a conversion changed the report");
    write_anchors(report, template_path, items.get());
    return 0;
}
