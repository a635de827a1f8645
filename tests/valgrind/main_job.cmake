# The README's main job with the command-line host under valgrind's memory check:
# a leak (definite, indirect or possible) or a memory error fails it. The display names'
# database comes from the display_names fixture, made from the same SQL as the main job's.
#   cmake -DVALGRIND=... -DRPTLINK=... -DEXAMPLES=... -DDATABASE=... -DWORK=... -P main_job.cmake
foreach(variable VALGRIND RPTLINK EXAMPLES DATABASE WORK)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "main_job.cmake: ${variable} is not set")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

set(memcheck ${VALGRIND} --quiet --leak-check=full --show-leak-kinds=definite,indirect,possible
             --errors-for-leak-kinds=definite,indirect,possible --error-exitcode=99)
function(checked name)
  execute_process(COMMAND ${memcheck} ${RPTLINK} ${ARGN} WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "rptlink ${name} under valgrind: status ${status}\n${out}\n${err}")
  endif()
  message(STATUS "rptlink ${name}: clean")
endfunction()

# The main job as the README gives it: one convert of the shipped reports into out/. Its
# children (one per report) run under the same check: a finding makes the child, and so the
# run, fail.
checked(convert convert ${EXAMPLES}/item-report.txt ${EXAMPLES}/project-report-contents.txt
        ${EXAMPLES}/project-report-contract.txt -o out --items ${EXAMPLES}/items.csv --object-db ${DATABASE})
if(NOT EXISTS ${WORK}/out/index.html OR NOT EXISTS ${WORK}/out/project-report-contract/pages/CP000021.htm)
  message(FATAL_ERROR "the main job under valgrind did not write its outputs")
endif()
