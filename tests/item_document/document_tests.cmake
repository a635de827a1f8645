# The item report document beyond the test program: its databases, the command-line host's
# item-doc, the example document in a real browser, and hosts with another C run-time.
target_link_libraries(item_document_tests PRIVATE SQLite::SQLite3)

# Windows: a host built against the Universal C run-time, whose streams the library must read and
# write with that run-time's functions, found from the host's imports. The cross compiler links it
# with its specs rewritten to take the Universal C run-time instead of msvcrt.dll.
if(WIN32 AND CMAKE_C_COMPILER_ID STREQUAL "GNU")
  execute_process(COMMAND ${CMAKE_C_COMPILER} -dumpspecs OUTPUT_VARIABLE mingw_specs RESULT_VARIABLE specs_status)
  execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=libucrt.a OUTPUT_VARIABLE ucrt_library
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(specs_status EQUAL 0 AND IS_ABSOLUTE "${ucrt_library}" AND EXISTS "${ucrt_library}")
    string(REPLACE "-lmsvcrt" "-lucrt" ucrt_specs "${mingw_specs}")
    set(ucrt_specs_file ${CMAKE_CURRENT_BINARY_DIR}/ucrt.specs)
    file(WRITE ${ucrt_specs_file} "${ucrt_specs}")
    add_executable(ucrt_host ${CMAKE_CURRENT_LIST_DIR}/ucrt_host.c)
    target_compile_definitions(ucrt_host PRIVATE _UCRT __MSVCRT_VERSION__=0xE00)
    target_compile_options(ucrt_host PRIVATE -specs=${ucrt_specs_file})
    target_link_options(ucrt_host PRIVATE -specs=${ucrt_specs_file})
    target_link_libraries(ucrt_host PRIVATE rptlink Vrlista rptlink_warnings)
    set(ucrt_work ${CMAKE_BINARY_DIR}/test-tmp/ucrt-host)
    file(MAKE_DIRECTORY ${ucrt_work})
    add_test(NAME item_document.ucrt_host_streams COMMAND ucrt_host ${ucrt_work})
    set_tests_properties(item_document.ucrt_host_streams PROPERTIES ENVIRONMENT "RPTLINK_HOST_CRT=")
  else()
    message(WARNING "The cross toolchain cannot link a host against the Universal C run-time; "
                    "its stream test is left out")
  endif()
endif()
