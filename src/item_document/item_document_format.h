// The fixed texts of the item report document: markers of the item-report HTML template, the
// document's first line, the scratch body file and the lines its scan looks for. What it shares
// with the navigation document is in document_common/document_format.h.
#ifndef RPTLINK_ITEM_DOCUMENT_ITEM_DOCUMENT_FORMAT_H
#define RPTLINK_ITEM_DOCUMENT_ITEM_DOCUMENT_FORMAT_H

#include <string_view>

#include "document_common/document_format.h"

namespace rptlink {

// The first line of an item report document: its kind marker.
inline constexpr std::string_view item_document_marker = "<! RUX FILE>";
// The report text with its anchor lines waits in a file of this stem beside the document
// ("ruxleaf.<pid>-<n>.rrr").
inline constexpr std::string_view body_file_stem = "ruxleaf";

// Template markers.
inline constexpr std::string_view dest_page_token = "_DEST_PAGE_";
inline constexpr std::string_view dest_bulk_token = "_DEST_BULK_";
inline constexpr std::string_view links_table_start_mark = "_LINKS_TABLE_START_";
inline constexpr std::string_view links_body_start_mark = "_LINKS_BODY_START_";
inline constexpr std::string_view links_table_end_mark = "_LINKS_TABLE_END_";

// The earlier conversion's anchors: "ITEM" or "BULK" and the item number.
inline constexpr std::string_view item_page_anchor = "ITEM";
inline constexpr std::string_view bulk_block_anchor = "BULK";
inline constexpr std::string_view target_page_token = "_TARGET_PAGE_";
inline constexpr std::string_view item_page_token = "_ITEM_PAGE_";

// Lines the whole-report scan looks for.
inline constexpr std::string_view summary_heading_text =
    "                    :---MATERIAL--:*** M A N P O W E R ***: RATIO  :";
static_assert(summary_heading_text.size() == 68);
inline constexpr std::string_view listing_page_header_text = "QOR Project file";

}  // namespace rptlink

#endif
