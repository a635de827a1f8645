# The navigation document of a project report: the template, the document writer, the tree
# writers, the content copier, the extraction of single blocks, and the conversion of a whole
# project report that loads it and hands it to the writer.
target_sources(rptlink_objects PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/document_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/link_splitter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/navigation_template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/topic_content.cpp
  ${CMAKE_CURRENT_LIST_DIR}/topic_extraction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tree_writers.cpp
)
