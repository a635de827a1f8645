# Tests of the report generator, one step per CTest case:
#   cmake -DGENERATOR=<gen> -DCHECKER=<check> -DSECTIONS=<rptlink-sections> [-DEMULATOR=<runner>] -DEXAMPLES=<dir>
#         -DWORKDIR=<dir> -DSTEP=<step> -P report_gen_test.cmake
#   example        the shipped example is what the documented command writes, and it shows every
#                  feature it is meant to show
#   deterministic  the same arguments give the same bytes; crlf differs from lf only in line ends
#   large          12,000 items (numbers of four and five digits, kinds switched above 999 and
#                  9,999) keep the column rules
#   project_example        the shipped project reports are what the documented commands write,
#                          and they load with every section
#   project_deterministic  the same for the project reports, in both layouts
#   project_large          3,000 items in 150 report groups (many contents pages, page numbers of
#                          three digits) load in both layouts with every section
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})

function(run)
  execute_process(COMMAND ${EMULATOR} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
                  WORKING_DIRECTORY ${WORKDIR})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}\nexit ${status}\n${out}${err}")
  endif()
endfunction()

# The report loads; with a count, into that many sections.
function(expect_sections report)
  execute_process(COMMAND ${EMULATOR} ${SECTIONS} ${report} RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE err WORKING_DIRECTORY ${WORKDIR})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${report} does not load: ${err}")
  endif()
  if(ARGC GREATER 1 AND NOT out MATCHES "^[^\n]*: ${ARGV1} sections,")
    string(REGEX MATCH "^[^\n]*" first_line "${out}")
    message(FATAL_ERROR "${report}: ${ARGV1} sections expected, the load says: ${first_line}")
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
elseif(STEP STREQUAL "project_example")
  foreach(layout contents contract)
    run(${GENERATOR} project-report --layout ${layout} --items 20 --groups 8 --seed 1 -o project-report-${layout}.txt
        --item-list items.csv)
    same_bytes(${WORKDIR}/project-report-${layout}.txt ${EXAMPLES}/project-report-${layout}.txt)
    same_bytes(${WORKDIR}/items.csv ${EXAMPLES}/items.csv)
  endforeach()
  # Every section: 2 front matter, 9 chapters, 3 per group, 6 appendices, input statistics and
  # bar charts; the contract structure adds its page, 8 chapters in place of 9, 3 contract
  # reports and the bulk summary by contract.
  expect_sections(project-report-contents.txt 43)
  expect_sections(project-report-contract.txt 47)
elseif(STEP STREQUAL "project_deterministic")
  foreach(layout contents contract)
    foreach(run_name first second)
      run(${GENERATOR} project-report --layout ${layout} --items 300 --groups 12 --seed 7 -o ${layout}-${run_name}.txt)
    endforeach()
    same_bytes(${WORKDIR}/${layout}-first.txt ${WORKDIR}/${layout}-second.txt)
    run(${GENERATOR} project-report --layout ${layout} --items 300 --groups 12 --seed 8 -o ${layout}-other.txt)
    file(SHA256 ${WORKDIR}/${layout}-first.txt first_hash)
    file(SHA256 ${WORKDIR}/${layout}-other.txt other_hash)
    if(first_hash STREQUAL other_hash)
      message(FATAL_ERROR "another seed gives the same ${layout} report")
    endif()
    run(${GENERATOR} project-report --layout ${layout} --items 300 --groups 12 --seed 7 -o ${layout}-crlf.txt
        --line-ends crlf)
    file(READ ${WORKDIR}/${layout}-first.txt lf_text)
    string(REPLACE "\n" "\r\n" crlf_text "${lf_text}")
    file(WRITE ${WORKDIR}/${layout}-expected-crlf.txt "${crlf_text}")
    same_bytes(${WORKDIR}/${layout}-expected-crlf.txt ${WORKDIR}/${layout}-crlf.txt)
    expect_sections(${layout}-crlf.txt)
  endforeach()
elseif(STEP STREQUAL "project_large")
  run(${GENERATOR} project-report --layout contents --items 3000 --groups 150 --seed 3 -o contents.txt)
  expect_sections(contents.txt 469)
  run(${GENERATOR} project-report --layout contract --items 3000 --groups 150 --seed 3 -o contract.txt)
  expect_sections(contract.txt 473)
else()
  message(FATAL_ERROR "unknown STEP '${STEP}'")
endif()
