// The fixed texts that both whole-report documents share: the title placeholder, the links
// table's row marks, the final piece's mark and the anchor prefixes of an item's three blocks.
#ifndef RPTLINK_DOCUMENT_COMMON_DOCUMENT_FORMAT_H
#define RPTLINK_DOCUMENT_COMMON_DOCUMENT_FORMAT_H

#include <string_view>

namespace rptlink {

// The template line holding this placeholder ends the document's head.
inline constexpr std::string_view title_token = "_TITLE_";
// A links-table row piece runs from the first line holding the first mark through the line
// holding the second.
inline constexpr std::string_view row_start_mark = "<TR";
inline constexpr std::string_view row_end_mark = "</TR";
// The final piece runs from the line holding this mark to the template's end.
inline constexpr std::string_view final_mark = "_FINAL_";

// The extension of the scratch body file beside a document.
inline constexpr std::string_view body_file_extension = ".rrr";

// Anchors in front of an item's design data sheet (or area bulk line), summary block and bulk lines.
inline constexpr std::string_view design_data_prefix = "_DD_";
inline constexpr std::string_view summary_prefix = "_MX_";
inline constexpr std::string_view bulk_prefix = "_BK_";

}  // namespace rptlink

#endif
