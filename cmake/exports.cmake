# The export list of the shared library, made at build time from src/exports.txt and the
# symbols that the library's objects define: the module-definition file of rptlink.dll on
# Windows, the linker version script of librptlink.so elsewhere. Included from src/ after the
# rptlink target is defined.
set(_exports_list ${CMAKE_CURRENT_SOURCE_DIR}/exports.txt)
set(_exports_objects ${CMAKE_CURRENT_BINARY_DIR}/rptlink_objects.txt)
file(GENERATE OUTPUT ${_exports_objects} CONTENT "$<JOIN:$<TARGET_OBJECTS:rptlink_objects>,\n>\n")

if(WIN32)
  set(_exports_file ${CMAKE_CURRENT_BINARY_DIR}/rptlink.def)
  set(_exports_format def)
else()
  set(_exports_file ${CMAKE_CURRENT_BINARY_DIR}/rptlink.exports.map)
  set(_exports_format version-script)
endif()

add_custom_command(OUTPUT ${_exports_file}
  COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIST=${_exports_list} -DOBJECTS=${_exports_objects}
          -DFORMAT=${_exports_format} -DOUTPUT=${_exports_file} -DLIBRARY=rptlink.dll
          -P ${PROJECT_SOURCE_DIR}/cmake/write_exports.cmake
  DEPENDS ${_exports_list} ${PROJECT_SOURCE_DIR}/cmake/write_exports.cmake
          $<TARGET_OBJECTS:rptlink_objects> rptlink_objects
  COMMENT "Export list of rptlink from src/exports.txt"
  VERBATIM)

# A .def source is handed to the linker as the library's module-definition file.
target_sources(rptlink PRIVATE ${_exports_file})
if(NOT WIN32)
  target_link_options(rptlink PRIVATE "LINKER:--version-script=${_exports_file}")
  set_property(TARGET rptlink APPEND PROPERTY LINK_DEPENDS ${_exports_file})
endif()
