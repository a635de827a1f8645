# Runs one fuzz target for a bounded time over its seeds: cmake -DTARGET=<program> -DNAME=<name>
# -DSECONDS=<s> -DCORPUS=<fuzz/corpus> -DWORK=<dir> [-DMAX_LEN=<bytes>] -P run_session.cmake.
# New inputs go to WORK/<name>/, a crash, leak or timeout to WORK/<name>-crash-... (and the
# like); the session fails then. The seed directories are only read.
foreach(variable TARGET NAME SECONDS CORPUS WORK)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "run_session.cmake: ${variable} is not set")
  endif()
endforeach()
if(NOT DEFINED MAX_LEN)
  set(MAX_LEN 16384)
endif()
file(MAKE_DIRECTORY ${WORK}/${NAME} ${WORK}/tmp-${NAME})
set(ENV{RPTLINK_FUZZ_TMP} ${WORK}/tmp-${NAME})
execute_process(
  COMMAND ${TARGET} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048 -max_len=${MAX_LEN}
          -print_final_stats=1 -artifact_prefix=${WORK}/${NAME}-
          ${WORK}/${NAME} ${CORPUS}/${NAME} ${CORPUS}/common
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "fuzz session of ${NAME} found a fault (status ${status}); the input is in ${WORK}/")
endif()
