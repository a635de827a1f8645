// The fixed texts of the navigation document: its scratch file, the markers of
// the navigation template and the placeholders its pieces carry, the block markers the host
// finds blocks by, the topic kinds and the report's landmarks inside their topics.
#ifndef RPTLINK_NAVIGATION_NAVIGATION_FORMAT_H
#define RPTLINK_NAVIGATION_NAVIGATION_FORMAT_H

#include <cstddef>
#include <string_view>

namespace rptlink::navigation_format {

// The blocks wait in a file of this stem beside the document ("leaf.<pid>-<n>.rrr") until the
// tree and the links table are written.
inline constexpr std::string_view scratch_file_stem = "leaf";

// Template markers of the single-line pieces.
inline constexpr std::string_view h1_start_mark = "_H1_START_";
inline constexpr std::string_view header1_mark = "_HEADER1_";
inline constexpr std::string_view s1_start_mark = "_S1_START_";
inline constexpr std::string_view sub1_mark = "_SUB1_";
inline constexpr std::string_view s1_end_mark = "_S1_END_";
inline constexpr std::string_view s2_start_mark = "_S2_START_";
inline constexpr std::string_view sub2_mark = "_SUB2_";
inline constexpr std::string_view s2_end_mark = "_S2_END_";
inline constexpr std::string_view h1_end_mark = "_H1_END_";
inline constexpr std::string_view leaf1_mark = "_LEAF1_";
// A "_TOPIC_" line is the first of these it holds: reference, start marker or end marker.
inline constexpr std::string_view topic_mark = "_TOPIC_";
inline constexpr std::string_view topic_ref_mark = "<!TO";
inline constexpr std::string_view topic_start_mark = "<!START";
inline constexpr std::string_view topic_end_mark = "<!END";
// The links table region.
inline constexpr std::string_view design_table_start_mark = "_DESIGN_TABLE_START_";
inline constexpr std::string_view design_body_start_mark = "_DESIGN_BODY_START_";
inline constexpr std::string_view design_table_end_mark = "_DESIGN_TABLE_END_";

// Placeholders filled in the pieces (besides the markers above, which are filled too).
inline constexpr std::string_view target_name_token = "_TARGET_NAME_";
inline constexpr std::string_view dest_token = "_DEST_";

// The block markers, with the block's anchor name in place of "_TOPIC_".
inline constexpr std::string_view block_start_marker = "<!START \"_TOPIC_\">";
inline constexpr std::string_view block_end_marker = "<!END \"_TOPIC_\">";

// The chapter whose sections are report groups, told by its title.
inline constexpr std::string_view report_group_chapter_mark = "Report Group Information";

// Topic kinds, by the start of the topic title (compared without regard to case).
inline constexpr std::string_view bulk_listing_topic = "Detailed Bulks";
inline constexpr std::string_view design_data_topic = "Design Data Sheets";
inline constexpr std::string_view equipment_list_topic = "Equipment List";

// Landmarks of the report lines inside topics.
// The line after a page break that carries the continued page mark.
inline constexpr int continued_page_line = 3;
inline constexpr std::size_t origin_column = 12;
inline constexpr std::size_t origin_width = 7;
inline constexpr std::size_t area_item_code_width = 9;
inline constexpr std::size_t dash_column = 5;
inline constexpr std::size_t dash_number_column = 6;
inline constexpr std::size_t dash_number_width = 4;
inline constexpr std::size_t area_number_column = 6;
inline constexpr std::size_t area_number_width = 3;
inline constexpr std::size_t equipment_number_column = 47;
inline constexpr std::size_t component_number_column = 42;
// Look-aheads: lines after a bulk item's line, lines after a rule in an equipment list, and the
// length that the five lines of an equipment list item reach at least.
inline constexpr int bulk_look_ahead = 5;
inline constexpr int bulk_header_skip = 7;
inline constexpr int equipment_look_ahead = 4;
inline constexpr std::size_t equipment_item_length = 40;

}  // namespace rptlink::navigation_format

#endif
