# What both whole-report documents are made of: the links table writer with its row pattern and
# placeholder text, the template regions that span several lines, and the document and body
# files of a conversion.
target_sources(rptlink_objects PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/document_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/item_index.cpp
  ${CMAKE_CURRENT_LIST_DIR}/placeholder_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/row_pattern.cpp
)
