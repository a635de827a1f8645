# The shared library's export table against the complete list of the library's exports, and,
# for the Windows build, the DLLs that the built binaries import.
set(built_subsystems frame)
foreach(subsystem item_extraction item_document project_report navigation project_pages)
  if(EXISTS ${PROJECT_SOURCE_DIR}/src/${subsystem}/sources.cmake)
    list(APPEND built_subsystems ${subsystem})
  endif()
endforeach()
list(JOIN built_subsystems "|" built_subsystems)

if(WIN32)
  add_test(NAME exports.table
    COMMAND ${CMAKE_COMMAND} -DFORMAT=pe -DTOOL=${CMAKE_OBJDUMP} -DLIBRARY=$<TARGET_FILE:rptlink>
            "-DBUILT=${built_subsystems}" -P ${CMAKE_CURRENT_LIST_DIR}/check_exports.cmake)
  # rptlink.dll first: it must take its siblings by the names of the host's libraries. The
  # object database is called from the item report document's links table alone.
  set(required_siblings "Vrlista.dll|Vrutil.dll")
  if(built_subsystems MATCHES "item_document")
    string(APPEND required_siblings "|vrbsob.dll")
  endif()
  add_test(NAME exports.windows_imports
    COMMAND ${CMAKE_COMMAND} -DTOOL=${CMAKE_OBJDUMP}
            "-DBINARIES=$<TARGET_FILE:rptlink>|$<TARGET_FILE:Vrlista>|$<TARGET_FILE:Vrutil>|$<TARGET_FILE:vrbsob>|$<TARGET_FILE:rptlink_cli>"
            "-DSIBLINGS=Vrlista.dll|Vrutil.dll|vrbsob.dll|rptlink.dll" "-DREQUIRED=${required_siblings}"
            -P ${CMAKE_CURRENT_LIST_DIR}/check_imports.cmake)
else()
  add_test(NAME exports.table
    COMMAND ${CMAKE_COMMAND} -DFORMAT=elf -DTOOL=${CMAKE_NM} -DLIBRARY=$<TARGET_FILE:rptlink>
            "-DBUILT=${built_subsystems}" -P ${CMAKE_CURRENT_LIST_DIR}/check_exports.cmake)
endif()
