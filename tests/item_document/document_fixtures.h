// Small item reports and item-report templates for the document tests.
#ifndef RPTLINK_TESTS_ITEM_DOCUMENT_FIXTURES_H
#define RPTLINK_TESTS_ITEM_DOCUMENT_FIXTURES_H

#include <string>
#include <string_view>

#include "support/fixtures.h"

namespace rptlink::testing::document {

// The sheet titles are those of support/item_reports.h.
inline const std::string &page_header = sheet_page_header;
inline const std::string summary_heading(summary_heading_line);
inline const std::string listing_header = " QOR Project file: PLANT01                PAGE   9";

inline std::string number_line(std::size_t column, unsigned number)
{
    return at_column(column, std::to_string(number), "  ITEM NO.");
}

// An area bulk item line of exactly `length` characters before its line end.
inline std::string area_bulk_line(std::string_view origin, std::string_view number, std::size_t length)
{
    std::string line = "  " + std::string(origin) + std::string(4 - origin.size(), ' ') + std::string(number) +
                       "   PIPE SUPPORTS";
    line.resize(length - 1, ' ');
    return line + "9";
}

// A template with every piece: the anchor lines are HTML anchors, the row holds every link.
inline const std::string page_template = lines({
    "<html><head>",
    "<title>_TITLE_</title>",
    "<a name=\"_DEST_PAGE_\"></a>",
    "<a name=\"_DEST_BULK_\"></a>",
    "<table>_LINKS_TABLE_START_ _LINKS_BODY_START_",
    "<TR><td>_LEAF1_ _ITEM_NUM_</td><td><a href=\"#_TARGET_DATA_\">_ITEM_PAGE_LINK_</a></td>"
    "<td><a href=\"#_TARGET_MAXI_\">_MAXI_BLOCK_LINK_</a></td><td><a href=\"#_TARGET_BULK_\">_BULK_LINK_</a></td></TR>",
    "</table>_LINKS_TABLE_END_",
    "<pre>_FINAL_",
    "</pre></html>",
});
inline const std::string template_head = "<html><head>\n";
inline const std::string final_block = "<pre>_FINAL_\n\n</pre></html>\n\n";

inline std::string anchor(std::string_view name) { return "<a name=\"" + std::string(name) + "\"></a>\n"; }

}  // namespace rptlink::testing::document

#endif
