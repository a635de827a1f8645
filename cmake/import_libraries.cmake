# Windows builds: for each of the four DLLs, the module-definition file and the import library
# (.lib) that a host built with the Windows platform compiler links, in <build>/lib beside the
# mingw import libraries (lib*.dll.a). The linker writes down what it exported (--output-def);
# cmake/write_import_library.cmake turns that into the host's .def and runs llvm-dlltool on it,
# so that every export keeps the name the DLL exports it under (rux_to_html_old its decorated
# one). Included from the top level once the library targets exist.
file(GLOB _llvm_bin_dirs LIST_DIRECTORIES true /usr/lib/llvm-*/bin)
list(SORT _llvm_bin_dirs COMPARE NATURAL ORDER DESCENDING)
find_program(RPTLINK_LLVM_DLLTOOL NAMES llvm-dlltool PATHS ${_llvm_bin_dirs}
  DOC "llvm-dlltool, which makes the import libraries of the Windows DLLs")
if(NOT RPTLINK_LLVM_DLLTOOL)
  message(FATAL_ERROR "The Windows build makes import libraries with llvm-dlltool, which is not "
    "installed (apt-get install llvm, or run tools/install-build-deps).")
endif()
# The tests read the import libraries back with the same LLVM's llvm-nm and llvm-readobj.
file(REAL_PATH ${RPTLINK_LLVM_DLLTOOL} _dlltool_path)
get_filename_component(_dlltool_dir ${_dlltool_path} DIRECTORY)
find_program(RPTLINK_LLVM_NM NAMES llvm-nm HINTS ${_dlltool_dir} NO_DEFAULT_PATH)
find_program(RPTLINK_LLVM_READOBJ NAMES llvm-readobj HINTS ${_dlltool_dir} NO_DEFAULT_PATH)

set(RPTLINK_IMPORT_LIBRARIES "")
foreach(target rptlink Vrlista Vrutil vrbsob)
  set(linker_def ${CMAKE_BINARY_DIR}/import-libraries/${target}.linker.def)
  set(host_def ${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/${target}.def)
  set(import_lib ${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/${target}.lib)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/import-libraries)
  target_link_options(${target} PRIVATE "LINKER:--output-def,${linker_def}")
  add_custom_command(OUTPUT ${host_def} ${import_lib}
    COMMAND ${CMAKE_COMMAND} -DLINKER_DEF=${linker_def} -DDLL=$<TARGET_FILE_NAME:${target}>
            -DDEF=${host_def} -DLIB=${import_lib} -DDLLTOOL=${RPTLINK_LLVM_DLLTOOL}
            -P ${PROJECT_SOURCE_DIR}/cmake/write_import_library.cmake
    DEPENDS ${target} ${PROJECT_SOURCE_DIR}/cmake/write_import_library.cmake
    COMMENT "Import library ${target}.lib for hosts of the Windows platform compiler"
    VERBATIM)
  list(APPEND RPTLINK_IMPORT_LIBRARIES ${import_lib})
  install(FILES ${host_def} ${import_lib} DESTINATION ${CMAKE_INSTALL_LIBDIR})
endforeach()
add_custom_target(rptlink_import_libraries ALL DEPENDS ${RPTLINK_IMPORT_LIBRARIES})
