# The project report's structure: the load into the section table, the topic tree and the
# subtitle.
set(project_report_structure_sources
  ${CMAKE_CURRENT_LIST_DIR}/contents_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/groups_and_appendices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/project_report_load.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report_subtitle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/topic_tree.cpp
)
target_sources(rptlink_objects PRIVATE ${project_report_structure_sources})
