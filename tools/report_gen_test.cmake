# Tests of the report generator, one step per CTest case:
#   cmake -DGENERATOR=<gen> -DCHECKER=<check> [-DEMULATOR=<runner>] -DEXAMPLES=<dir> -DWORKDIR=<dir>
#         -DSTEP=example|deterministic|large -P report_gen_test.cmake
#   example        the shipped example is what the documented command writes, and it shows every
#                  feature it is meant to show
#   deterministic  the same arguments give the same bytes; crlf differs from lf only in line ends
#   large          12,000 items (numbers of four and five digits, kinds switched above 999 and
#                  9,999) keep the column rules
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})

function(run)
  execute_process(COMMAND ${EMULATOR} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
                  WORKING_DIRECTORY ${WORKDIR})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}\nexit ${status}\n${out}${err}")
  endif()
endfunction()

function(same_bytes a b)
  file(SHA256 ${a} hash_a)
  file(SHA256 ${b} hash_b)
  if(NOT hash_a STREQUAL hash_b)
    message(FATAL_ERROR "${a} and ${b} differ")
  endif()
endfunction()

if(STEP STREQUAL "example")
  run(${GENERATOR} item-report --items 20 --seed 1 -o ${WORKDIR}/item-report.txt --item-list ${WORKDIR}/items.csv)
  same_bytes(${WORKDIR}/item-report.txt ${EXAMPLES}/item-report.txt)
  same_bytes(${WORKDIR}/items.csv ${EXAMPLES}/items.csv)
  run(${CHECKER} ${EXAMPLES}/item-report.txt ${EXAMPLES}/items.csv --expect-all-features)
elseif(STEP STREQUAL "deterministic")
  foreach(run_name first second)
    run(${GENERATOR} item-report --items 400 --seed 7 -o ${run_name}.txt --item-list ${run_name}.csv)
  endforeach()
  same_bytes(${WORKDIR}/first.txt ${WORKDIR}/second.txt)
  same_bytes(${WORKDIR}/first.csv ${WORKDIR}/second.csv)
  run(${GENERATOR} item-report --items 400 --seed 8 -o other.txt)
  file(SHA256 ${WORKDIR}/first.txt first_hash)
  file(SHA256 ${WORKDIR}/other.txt other_hash)
  if(first_hash STREQUAL other_hash)
    message(FATAL_ERROR "another seed gives the same report")
  endif()
  run(${GENERATOR} item-report --items 400 --seed 7 -o crlf.txt --line-ends crlf)
  file(READ ${WORKDIR}/first.txt lf_text)
  string(REPLACE "\n" "\r\n" crlf_text "${lf_text}")
  file(WRITE ${WORKDIR}/expected-crlf.txt "${crlf_text}")
  same_bytes(${WORKDIR}/expected-crlf.txt ${WORKDIR}/crlf.txt)
  run(${CHECKER} crlf.txt first.csv --expect-all-features)
elseif(STEP STREQUAL "large")
  run(${GENERATOR} item-report --items 12000 --seed 3 -o large.txt --item-list large.csv)
  run(${CHECKER} large.txt large.csv --expect-all-features)
else()
  message(FATAL_ERROR "unknown STEP '${STEP}'")
endif()
