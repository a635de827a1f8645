# The sweeps cannot pass without their fault points: the fault-injection tests of file operations
# run with the library's fault points switched off (RPTLINK_FAULT_POINTS_OFF), and each must fail;
# the sweeps tell that their first run met no failure.
#   cmake [-DEMULATOR=<wine-run>] -DPROGRAM=<fault_injection_tests> -DFILTER=<gtest filter> -DTMP=<dir>
#         -P sweeps_without_fault_points.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env RPTLINK_FAULT_POINTS_OFF=1 RPTLINK_TEST_TMP=${TMP}
          ${EMULATOR} ${PROGRAM} --gtest_filter=${FILTER} --gtest_brief=1
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)

if(NOT output MATCHES "\\[==========\\] ([0-9]+) tests? from [0-9]+ test suites? ran")
  message(FATAL_ERROR "the sweeps did not run:\n${output}")
endif()
set(ran ${CMAKE_MATCH_1})
string(REGEX MATCHALL "no request failed in the first run" told "${output}")
list(LENGTH told told_count)
if(status EQUAL 0 OR ran EQUAL 0 OR NOT output MATCHES "\\[  PASSED  \\] 0 tests" OR told_count EQUAL 0)
  message(FATAL_ERROR "with the fault points off, of ${ran} tests of file operations not all failed, or none "
                      "told that its first run met no failure:\n${output}")
endif()
message(STATUS "all ${ran} tests of file operations fail without their fault points")
