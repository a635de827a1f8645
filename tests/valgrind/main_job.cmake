# The README's main job with every call of the command-line host under valgrind's memory check:
# a leak (definite, indirect or possible) or a memory error fails it. The display names'
# database comes from the display_names fixture, made from the same SQL as the main job's.
#   cmake -DVALGRIND=... -DRPTLINK=... -DEXAMPLES=... -DDATABASE=... -DWORK=... -P main_job.cmake
foreach(variable VALGRIND RPTLINK EXAMPLES DATABASE WORK)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "main_job.cmake: ${variable} is not set")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/out/item-pages)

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

checked(item-pages item-pages ${EXAMPLES}/item-report.txt -o out/item-pages --items ${EXAMPLES}/items.csv)
checked(item-doc item-doc ${EXAMPLES}/item-report.txt -o out/item-report.htm --items ${EXAMPLES}/items.csv
        --object-db ${DATABASE})
checked(wrap wrap ${EXAMPLES}/note.txt -o out/note.htm)
checked(kind kind out/note.htm out/item-report.htm ${EXAMPLES}/note.txt)
