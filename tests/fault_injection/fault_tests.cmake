# The fault-injection tests: the library's sources compiled once more with its fault points
# switched on (RPTLINK_FAULT_INJECTION), linked into a test program that replaces operator new
# and decides which request fails. The sibling libraries are reached through the linker's
# --wrap, so that their own requests never fail. GNU ld on Linux and for the cross build,
# which links the stand-ins' sources into the test program itself: calls through a DLL's import
# table are no references that --wrap sees. Label: fault.
include(${PROJECT_SOURCE_DIR}/cmake/library_copy.cmake)
if(WIN32)
  # The stand-ins compiled into the program, their functions declared and defined as exports of
  # it, so that the library's calls are plain references to them.
  add_library(rptlink_fault_siblings STATIC
    ${PROJECT_SOURCE_DIR}/siblings/vrlista/vrlista.cpp ${PROJECT_SOURCE_DIR}/siblings/vrutil/vrutil.cpp
    ${PROJECT_SOURCE_DIR}/siblings/vrbsob/vrbsob.cpp)
  target_include_directories(rptlink_fault_siblings PUBLIC ${PROJECT_SOURCE_DIR}/siblings/include)
  target_compile_definitions(rptlink_fault_siblings PUBLIC VRLISTA_BUILDING VRUTIL_BUILDING VRBSOB_BUILDING)
  target_link_libraries(rptlink_fault_siblings PRIVATE SQLite::SQLite3 rptlink_warnings)
  rptlink_library_copy(rptlink_fault_library DEFINITIONS RPTLINK_FAULT_INJECTION SIBLINGS rptlink_fault_siblings)
else()
  rptlink_library_copy(rptlink_fault_library DEFINITIONS RPTLINK_FAULT_INJECTION)
endif()

set(wrapped_sibling_functions
  list2_create list2_delete list2_append_to_end list2_append list2_add_item
  list2_replace_data_location list2_copy list2_copy_sorted
  # look-ups by text, which make the list's text index when first asked
  list2_member list2_get_data list2_get_item_location
  m_printf timefunc_get_local_time
  # CvrODB's constructor, destructor, Open, GetValue and Close
  _ZN6CvrODBC1EmPKci _ZN6CvrODBD1Ev _ZN6CvrODB4OpenEi _ZN6CvrODB8GetValueEPKcS1_Pci _ZN6CvrODB5CloseEi)
list(TRANSFORM wrapped_sibling_functions PREPEND "-Wl,--wrap=" OUTPUT_VARIABLE wrap_options)

file(GLOB fault_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(fault_injection_tests ${fault_tests} ${support_sources})
target_include_directories(fault_injection_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(fault_injection_tests PRIVATE RPTLINK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_link_libraries(fault_injection_tests PRIVATE rptlink_fault_library GTest::gtest GTest::gmock GTest::gtest_main
                      SQLite::SQLite3 rptlink_warnings)
target_link_options(fault_injection_tests PRIVATE ${wrap_options})
gtest_discover_tests(fault_injection_tests DISCOVERY_TIMEOUT 60 TEST_PREFIX "fault_injection_tests."
  PROPERTIES ENVIRONMENT "RPTLINK_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp" LABELS fault TIMEOUT 600)

# The sweeps of file operations fail when the library's fault points are off; the two exports
# that open no file of their own (names from the host's list, a template read from the host's
# stream) have no sweep of them to fail.
add_test(NAME fault_injection.sweeps_fail_without_fault_points
  COMMAND ${CMAKE_COMMAND} "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}" -DPROGRAM=$<TARGET_FILE:fault_injection_tests>
          "-DFILTER=*/Files*:-*ItemNamesAndCodes*:*TemplatePieces*" -DTMP=${CMAKE_BINARY_DIR}/test-tmp
          -P ${CMAKE_CURRENT_LIST_DIR}/sweeps_without_fault_points.cmake)
set_tests_properties(fault_injection.sweeps_fail_without_fault_points PROPERTIES LABELS fault TIMEOUT 600)
