target_sources(rptlink_objects PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/earlier_conversion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/host_streams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report_document.cpp
  ${CMAKE_CURRENT_LIST_DIR}/template_reading.cpp
)
