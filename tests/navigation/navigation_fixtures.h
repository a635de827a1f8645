// A small navigation template with every piece, the texts its pieces make, topic trees built by
// hand and a conversion that writes the report and the template and reads the document back.
#ifndef RPTLINK_TESTS_NAVIGATION_FIXTURES_H
#define RPTLINK_TESTS_NAVIGATION_FIXTURES_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rptlink/rptlink.h"
#include "support/fixtures.h"
#include "support/topic_trees.h"

namespace rptlink::testing::navigation {

inline const std::string template_head = "<html><head>\n";
inline const std::string h1_start = "<nav>_H1_START_\n";
inline const std::string s1_start = "<ul>_S1_START_\n";
inline const std::string s1_end = "</ul>_S1_END_\n";
inline const std::string s2_start = "<ol>_S2_START_\n";
inline const std::string s2_end = "</ol>_S2_END_\n";
inline const std::string h1_end = "</nav>_H1_END_\n";
inline const std::string row_piece =
    "<TR><td>_LEAF1_ _ITEM_NUM_</td><td><a href=\"#_TARGET_DATA_\">_ITEM_PAGE_LINK_</a></td>"
    "<td><a href=\"#_TARGET_MAXI_\">_MAXI_BLOCK_LINK_</a></td><td><a href=\"#_TARGET_BULK_\">_BULK_LINK_</a></td></TR>";
// The links table pieces: every line after the first of the start piece, and every line of the
// end piece, is followed by an added line end.
inline const std::string design_start = "<table>_DESIGN_TABLE_START_\n<tbody>_DESIGN_BODY_START_\n\n";
inline const std::string design_end = "</table>_DESIGN_TABLE_END_\n\n";
inline const std::string final_block = "<pre>_FINAL_\n\n</pre></html>\n\n";

inline const std::string page_template = lines({
    "<html><head>",
    "<title>_TITLE_</title>",
    "<nav>_H1_START_",
    "<h>_HEADER1_|_TARGET_NAME_</h>",
    "<ul>_S1_START_",
    "<li><a href=\"#_TARGET_NAME_\">_SUB1_</a>",
    "</ul>_S1_END_",
    "<ol>_S2_START_",
    "<li><a href=\"#_TARGET_NAME_\">_SUB2_</a>",
    "</ol>_S2_END_",
    "</nav>_H1_END_",
    "<!START \"_TOPIC_\">",
    "<!END \"_TOPIC_\">",
    "<h3 id=\"_DEST_\">_LEAF1_</h3>",
    "<table>_DESIGN_TABLE_START_",
    "<tbody>_DESIGN_BODY_START_",
    row_piece,
    "</table>_DESIGN_TABLE_END_",
    "<pre>_FINAL_",
    "</pre></html>",
});

inline std::string title_line(std::string_view title) { return "<title>" + std::string(title) + "</title>\n"; }
inline std::string chapter_entry(std::string_view title)
{
    return "<h>" + std::string(title) + "|" + std::string(title) + "</h>\n";
}
inline std::string section_entry(std::string_view title, std::string_view anchor, bool disabled = false)
{
    return std::string(disabled ? "<li><!a" : "<li><a") + " href=\"#" + std::string(anchor) + "\">" + std::string(title) +
           "</a>\n";
}
inline std::string opens(std::string_view name) { return "<!START \"" + std::string(name) + "\">\n"; }
inline std::string closes(std::string_view name) { return "<!END \"" + std::string(name) + "\">\n"; }
inline std::string heading(std::string_view title, std::string_view anchor)
{
    return "<h3 id=\"" + std::string(anchor) + "\">" + std::string(title) + "</h3>\n";
}

// The document before its tree and after its blocks: the marker line, the head and the title
// line; and the end of the tree, the table and the final piece.
inline std::string document_head(std::string_view title)
{
    return "<! RUV FILE>\n" + template_head + title_line(title) + h1_start;
}
inline std::string document_tail(std::string_view rows = {})
{
    return h1_end + "\n" + design_start + std::string(rows) + design_end + "\n";
}

using testing::tree_builder;

// The item list of the tests' reports: names whose codes own the bulk lines of their numbers.
inline std::vector<std::pair<std::string, uint64_t>> test_items()
{
    return {{"E001 PUMP", 1}, {"E002 DRUM", 2}, {"C003 SEAL", 3}, {"SD005 ROADS", 5}, {"SD006 FENCE", 6}};
}

// Texts of a navigation tree returned by list2_to_html, each list's entries in brackets, which
// also deletes the tree.
inline std::string take_nav_tree(rl_list list)
{
    std::string shown = "[";
    for (int i = 0; i < list2_length(list); ++i) {
        uint64_t data = 0;
        const char *text = list2_get_item(list, i, &data);
        shown += (i ? " " : "") + std::string(text ? text : "");
        if (data)
            shown += take_nav_tree(data);
    }
    list2_delete(list);
    return shown + "]";
}

// A conversion in a scratch directory: the report and the template are written there, the
// document is read back with "\n" line ends.
class converter {
public:
    converter()
    {
        write_file(template_path(), page_template);
        for (const auto &[name, number] : test_items())
            list2_append_to_end(items_.handle(), name.c_str(), number);
    }

    std::string report_path() const { return directory_.file("report.txt"); }
    std::string template_path() const { return directory_.file("navigation.htm"); }
    std::string document_path() const { return directory_.file("document.htm"); }
    const scratch_directory &directory() const { return directory_; }
    rl_list items() const { return items_.handle(); }

    // The report as the host writes it; offsets follow its line ends.
    void report(std::string_view text) { write_file(report_path(), text); }

    int convert(rl_list tree, char *title = nullptr, rl_list *nav_tree = nullptr)
    {
        return list2_to_html(report_path().c_str(), tree, nav_tree, title, template_path().c_str(),
                             document_path().c_str(), items_.handle(), items_.handle(), 0);
    }

    // The document with "\n" line ends, as the expected texts are written.
    std::string document() const
    {
        std::string text = read_file(document_path());
        std::string folded;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
                folded += text[i];
        return folded;
    }

    // The content of the block named name: between its start marker line and its end marker line.
    std::string block_content(std::string_view name) const
    {
        const std::string text = document();
        const std::size_t from = text.find(opens(name));
        if (from == std::string::npos)
            return "(no block " + std::string(name) + ")";
        const std::size_t begin = from + opens(name).size();
        const std::size_t to = text.find(closes(name), begin);
        return to == std::string::npos ? text.substr(begin) : text.substr(begin, to - begin);
    }

private:
    scratch_directory directory_;
    host_list items_;
};

}  // namespace rptlink::testing::navigation

#endif
