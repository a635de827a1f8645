target_sources(rptlink_objects PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/component_blocks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/design_data_pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/project_item_pages.cpp
)
