# The shared library's export table against the complete list of the library's exports, and,
# for the Windows build, the DLLs that the built binaries import.
if(WIN32)
  add_test(NAME exports.table
    COMMAND ${CMAKE_COMMAND} -DFORMAT=pe -DTOOL=${CMAKE_OBJDUMP} -DLIBRARY=$<TARGET_FILE:rptlink>
            -P ${CMAKE_CURRENT_LIST_DIR}/check_exports.cmake)
  # rptlink.dll first: it must take its siblings by the names of the host's libraries.
  set(required_siblings "Vrlista.dll|Vrutil.dll|vrbsob.dll")
  add_test(NAME exports.windows_imports
    COMMAND ${CMAKE_COMMAND} -DTOOL=${CMAKE_OBJDUMP}
            "-DBINARIES=$<TARGET_FILE:rptlink>|$<TARGET_FILE:Vrlista>|$<TARGET_FILE:Vrutil>|$<TARGET_FILE:vrbsob>|$<TARGET_FILE:rptlink_cli>"
            "-DSIBLINGS=Vrlista.dll|Vrutil.dll|vrbsob.dll|rptlink.dll" "-DREQUIRED=${required_siblings}"
            -P ${CMAKE_CURRENT_LIST_DIR}/check_imports.cmake)

  # The import libraries for hosts of the Windows platform compiler (cmake/import_libraries.cmake):
  # each against its DLL's export table; one made from a linker's .def with a decorated C++
  # name; and a C host linked through them alone, run.
  set(import_check -DNM=${RPTLINK_LLVM_NM} -DREADOBJ=${RPTLINK_LLVM_READOBJ}
      -P ${CMAKE_CURRENT_LIST_DIR}/check_import_library.cmake)
  foreach(target rptlink Vrlista Vrutil vrbsob)
    add_test(NAME exports.import_library_${target}
      COMMAND ${CMAKE_COMMAND} -DLIB=${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/${target}.lib
              -DDLL_NAME=$<TARGET_FILE_NAME:${target}> -DDLL=$<TARGET_FILE:${target}>
              -DOBJDUMP=${CMAKE_OBJDUMP} ${import_check})
  endforeach()
  add_test(NAME exports.import_library_keeps_decorated_names
    COMMAND ${CMAKE_COMMAND} -DLIB=${CMAKE_BINARY_DIR}/test-tmp/import-libraries/decorated.lib
            -DDLL_NAME=rptlink.dll -DLINKER_DEF=${CMAKE_CURRENT_LIST_DIR}/data/decorated.linker.def
            -DDLLTOOL=${RPTLINK_LLVM_DLLTOOL} "-DEXPECTED=?rux_to_html_old@@YAHPEAD00PEAX@Z|get_item_name"
            ${import_check})

  add_executable(import_library_host ${PROJECT_SOURCE_DIR}/tests/install/consumer/consumer.c)
  target_include_directories(import_library_host PRIVATE ${PROJECT_SOURCE_DIR}/include
                             ${PROJECT_SOURCE_DIR}/siblings/include)
  target_link_libraries(import_library_host PRIVATE ${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/rptlink.lib
                        ${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/Vrlista.lib rptlink_warnings)
  add_dependencies(import_library_host rptlink_import_libraries)
  add_test(NAME exports.import_library_host COMMAND import_library_host import-library-host.htm
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(exports.import_library_host PROPERTIES PASS_REGULAR_EXPRESSION "consumer ok")
else()
  add_test(NAME exports.table
    COMMAND ${CMAKE_COMMAND} -DFORMAT=elf -DTOOL=${CMAKE_NM} -DLIBRARY=$<TARGET_FILE:rptlink>
            -P ${CMAKE_CURRENT_LIST_DIR}/check_exports.cmake)
endif()
