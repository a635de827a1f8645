# What the multi-call steps of the command line's tests share (scenarios.cmake, encodings.cmake):
# rptlink(EXPECTED ARG...) runs the host in WORK and fails unless it exits EXPECTED, leaving its
# standard error in `stderr`; same_bytes(A B) fails unless the two files hold the same bytes.
function(rptlink expected)
  execute_process(COMMAND ${EMULATOR} ${RPTLINK} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE err WORKING_DIRECTORY ${WORK})
  if(NOT status EQUAL expected)
    message(FATAL_ERROR "rptlink ${ARGN}: exit ${status}, expected ${expected}\n${out}${err}")
  endif()
  set(stderr "${err}" PARENT_SCOPE)
endfunction()

function(same_bytes a b)
  file(SHA256 ${a} hash_a)
  file(SHA256 ${b} hash_b)
  if(NOT hash_a STREQUAL hash_b)
    message(FATAL_ERROR "${a} and ${b} differ")
  endif()
endfunction()
