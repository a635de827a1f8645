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

# The command-line host shows the section table and the topic tree, which the library keeps to
# itself (its exports are only those of the interface): the host links the same sources, and
# the frame's line reading and file creation under them, as a library of its own.
add_library(rptlink_project_report_structure STATIC
  ${project_report_structure_sources}
  ${CMAKE_CURRENT_LIST_DIR}/../frame/line_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../frame/own_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../frame/platform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../frame/report_lines.cpp
)
target_include_directories(rptlink_project_report_structure PUBLIC
  ${PROJECT_SOURCE_DIR}/include ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(rptlink_project_report_structure PUBLIC Vrlista Vrutil PRIVATE rptlink_warnings)
