target_sources(rptlink_objects PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/bulk_header.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bulk_listing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/item_codes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/item_pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_scanner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sheet_kind.cpp
)
