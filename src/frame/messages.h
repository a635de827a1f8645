// Every message the library shows the user, through m_printf of the utility library. The texts
// are the host's own and are used exactly as they stand; the ones with a conversion take the
// argument their comment names.
#ifndef RPTLINK_FRAME_MESSAGES_H
#define RPTLINK_FRAME_MESSAGES_H

namespace rptlink::messages {

// The report path.
inline constexpr const char cannot_open_file[] = "Cannot open file '%s'. RG-119";
// The page scanner's start position cannot be reached.
inline constexpr const char cannot_seek_position[] = "Cannot seek specified position in file";
// The bulk listing walker's start position cannot be reached.
inline constexpr const char cannot_seek_location[] = "Cannot seek to specified location in file";
// A page or bulk text cannot be had.
inline constexpr const char out_of_memory_text[] = "Out of Memory. RG-115";
// A line buffer cannot be had.
inline constexpr const char out_of_memory_line[] = "Out of Memory RG-111";
// The bulk text cannot grow.
inline constexpr const char out_of_memory_bulk_growth[] = "Out of Memory RG-111 ---";
// The project report ends within the three lines that follow a page break.
inline constexpr const char error_in_project_page_scan[] = "Error in Get_ItemPage_and_comp2";
// The project report's page text cannot grow.
inline constexpr const char out_of_memory_project_page[] = "Out of memory - CI 352";
// The failure code of the project report load.
inline constexpr const char error_loading_report[] = "Error while loading report: %d";
// The topic text cannot be had.
inline constexpr const char out_of_memory_extract[] = "Out of memory in extract";

}  // namespace rptlink::messages

#endif
