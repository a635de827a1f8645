# rptlink_library_copy(target [DEFINITIONS d...] [COMPILE_OPTIONS o...] [SIBLINGS s...]): a
# static library of the library's own sources compiled once more with other definitions or
# options (coverage for the fuzzer, the fault-injection points of the tests), for programs that
# link it instead of the library, with the sibling libraries (or other targets standing in for
# them). The library itself and the other targets of the build stay as they are.
function(rptlink_library_copy target)
  cmake_parse_arguments(PARSE_ARGV 1 copy "" "" "DEFINITIONS;COMPILE_OPTIONS;SIBLINGS")
  if(NOT copy_SIBLINGS)
    set(copy_SIBLINGS Vrlista Vrutil vrbsob)
  endif()
  get_target_property(library_sources rptlink_objects SOURCES)
  set(sources)
  foreach(source IN LISTS library_sources)
    if(NOT IS_ABSOLUTE ${source})
      set(source ${PROJECT_SOURCE_DIR}/src/${source})
    endif()
    list(APPEND sources ${source})
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(${target} PUBLIC RPTLINK_BUILDING ${copy_DEFINITIONS})
  target_compile_options(${target} PRIVATE ${copy_COMPILE_OPTIONS})
  target_link_libraries(${target} PUBLIC ${copy_SIBLINGS} PRIVATE rptlink_warnings)
endfunction()
