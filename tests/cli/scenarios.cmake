# Runs of the command-line host that take more than one call, checked for what they leave:
#   cmake -DRPTLINK=<host> [-DEMULATOR=<runner>] -DEXAMPLES=<dir> -DDATA=<dir> -DWORK=<dir> -DSTEP=<step>
#         -P scenarios.cmake
#   failed_over_good  a failed conversion leaves the earlier document as it was, and nothing else
#   two_at_once       two page splits into one folder at the same time share no page
#   own_files         a user's files named like the library's scratch and part files survive
#                     every conversion beside them
#   same_file_linked  an output that is a link to an input is refused
#   jobs_alike        convert with -j 3 writes what -j 1 writes, byte for byte
#   standard_input    what a run keeps of standard input goes when the run ends, whatever its
#                     result
#   part_file_refused a report beside which the load's part file cannot be made (its name one
#                     longer than a file name may be) gets a message saying what to do
#   report_item_list  without --items the report's own items make the documents that the
#                     shipped list makes; --items wins
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(rptlink expected)
  execute_process(COMMAND ${EMULATOR} ${RPTLINK} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE err WORKING_DIRECTORY ${WORK})
  if(NOT status EQUAL expected)
    message(FATAL_ERROR "rptlink ${ARGN}: exit ${status}, expected ${expected}\n${out}${err}")
  endif()
endfunction()

# Nothing in the folder but the names listed (globs), and no staging folder, part or scratch file.
function(only_these folder)
  file(GLOB present RELATIVE ${folder} LIST_DIRECTORIES true ${folder}/* ${folder}/.*)
  foreach(name IN LISTS present)
    set(listed FALSE)
    foreach(pattern IN LISTS ARGN)
      if(name MATCHES "^${pattern}$")
        set(listed TRUE)
      endif()
    endforeach()
    if(NOT listed)
      message(FATAL_ERROR "${folder} holds ${name}, which the run left behind")
    endif()
  endforeach()
endfunction()

function(same_bytes a b)
  file(SHA256 ${a} hash_a)
  file(SHA256 ${b} hash_b)
  if(NOT hash_a STREQUAL hash_b)
    message(FATAL_ERROR "${a} changed")
  endif()
endfunction()

set(item_report ${EXAMPLES}/item-report.txt)
set(items ${EXAMPLES}/items.csv)
file(COPY ${EXAMPLES}/project-report-contents.txt DESTINATION ${WORK})

if(STEP STREQUAL "failed_over_good")
  rptlink(0 item-doc ${item_report} -o doc.htm --items ${items})
  file(COPY_FILE ${WORK}/doc.htm ${WORK}/good.htm)
  rptlink(1 item-doc ${item_report} -o doc.htm --items ${items} --object-db ${items})
  rptlink(1 item-doc ${DATA}/plain.txt -o doc.htm --items ${items})
  same_bytes(${WORK}/doc.htm ${WORK}/good.htm)
  rptlink(0 nav project-report-contents.txt -o nav.htm)
  file(COPY_FILE ${WORK}/nav.htm ${WORK}/good-nav.htm)
  rptlink(1 nav project-report-contents.txt -o nav.htm -t ${DATA}/plain.txt)
  same_bytes(${WORK}/nav.htm ${WORK}/good-nav.htm)
  # A report folder of convert stays as it was when its report no longer converts.
  rptlink(0 convert project-report-contents.txt -o out)
  file(COPY_FILE ${WORK}/out/project-report-contents/project-report-contents.htm ${WORK}/good-convert.htm)
  file(WRITE ${WORK}/project-report-contents.txt "no longer a report\n")
  rptlink(1 convert project-report-contents.txt -o out)
  same_bytes(${WORK}/out/project-report-contents/project-report-contents.htm ${WORK}/good-convert.htm)
  only_these(${WORK}/out index.html project-report-contents)
  # The load's part file; on Windows the library upper-cases the report path's first letter.
  only_these(${WORK} doc.htm good.htm nav.htm good-nav.htm good-convert.htm project-report-contents.txt
             "[Pp]roject-report-contents.1p" out)
elseif(STEP STREQUAL "two_at_once")
  # execute_process runs its commands at the same time (as a pipeline).
  execute_process(COMMAND ${EMULATOR} ${RPTLINK} item-pages ${item_report} -o pages -q
                  COMMAND ${EMULATOR} ${RPTLINK} item-pages ${item_report} -o pages -q
                  RESULTS_VARIABLE statuses WORKING_DIRECTORY ${WORK})
  if(NOT statuses STREQUAL "0;0")
    message(FATAL_ERROR "two splits at once: exit ${statuses}")
  endif()
  file(GLOB pages RELATIVE ${WORK}/pages ${WORK}/pages/*)
  list(LENGTH pages count)
  if(NOT count EQUAL 42 OR NOT "IT000042.htm" IN_LIST pages)
    message(FATAL_ERROR "two splits of 21 pages left ${count} pages: ${pages}")
  endif()
  foreach(page IN LISTS pages)
    file(READ ${WORK}/pages/${page} text)
    if(NOT text MATCHES "</html>\r?\n$")
      message(FATAL_ERROR "${page} is not a whole page")
    endif()
  endforeach()
elseif(STEP STREQUAL "own_files")
  set(own leaf.rrr ruxleaf.rrr P000001.tmp M000001.tmp B000001.tmp IT000001.tmp)
  foreach(folder . pages out)
    file(MAKE_DIRECTORY ${WORK}/${folder})
    foreach(name IN LISTS own)
      file(WRITE ${WORK}/${folder}/${name} "the user's own ${name}\n")
    endforeach()
  endforeach()
  rptlink(0 item-pages ${item_report} -o pages --items ${items})
  rptlink(0 item-doc ${item_report} -o doc.htm --items ${items})
  rptlink(0 nav project-report-contents.txt -o nav.htm --items ${items})
  rptlink(0 project-pages project-report-contents.txt -o pages)
  rptlink(0 convert ${item_report} project-report-contents.txt -o out --items ${items})
  foreach(folder . pages out)
    foreach(name IN LISTS own)
      file(READ ${WORK}/${folder}/${name} text)
      if(NOT text STREQUAL "the user's own ${name}\n")
        message(FATAL_ERROR "${folder}/${name} was changed")
      endif()
    endforeach()
  endforeach()
  only_these(${WORK}/pages ${own} "IT0000[0-9][0-9].htm" "CP0000[0-9][0-9].htm")
  only_these(${WORK}/out ${own} index.html item-report project-report-contents)
elseif(STEP STREQUAL "same_file_linked")
  file(COPY_FILE ${item_report} ${WORK}/report.txt)
  file(CREATE_LINK report.txt ${WORK}/linked.htm SYMBOLIC)
  rptlink(2 item-doc report.txt -o linked.htm)
  rptlink(2 item-doc report.txt -o ${WORK}/./report.txt)
  same_bytes(${WORK}/report.txt ${item_report})
elseif(STEP STREQUAL "jobs_alike")
  set(ENV{SOURCE_DATE_EPOCH} 0)
  foreach(jobs 1 3)
    rptlink(0 convert ${item_report} project-report-contents.txt ${EXAMPLES}/project-report-contract.txt
            -o out-${jobs} -j ${jobs} --items ${items} -q)
  endforeach()
  file(GLOB_RECURSE one RELATIVE ${WORK}/out-1 ${WORK}/out-1/*)
  file(GLOB_RECURSE three RELATIVE ${WORK}/out-3 ${WORK}/out-3/*)
  if(NOT one STREQUAL three OR NOT one MATCHES "CP000021.htm")
    message(FATAL_ERROR "-j 1 wrote ${one}\n-j 3 wrote ${three}")
  endif()
  foreach(name IN LISTS one)
    file(SHA256 ${WORK}/out-1/${name} hash_one)
    file(SHA256 ${WORK}/out-3/${name} hash_three)
    if(NOT hash_one STREQUAL hash_three)
      message(FATAL_ERROR "${name} differs between -j 1 and -j 3")
    endif()
  endforeach()
elseif(STEP STREQUAL "standard_input")
  file(MAKE_DIRECTORY ${WORK}/temporary)
  foreach(run "kind;-" "convert;-;-o;out;-q" "extract;-;no such block" "nav;-;-o;nav.htm")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${WORK}/temporary ${EMULATOR} ${RPTLINK} ${run}
                    INPUT_FILE ${item_report} RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET WORKING_DIRECTORY ${WORK})
    only_these(${WORK}/temporary)
  endforeach()
elseif(STEP STREQUAL "part_file_refused")
  # The report's name is as long as a file name may be, with a suffix of one letter: its base
  # path with ".1p" is one character too long.
  string(REPEAT "a" 253 base)
  file(COPY_FILE ${WORK}/project-report-contents.txt ${WORK}/${base}.t)
  execute_process(COMMAND ${EMULATOR} ${RPTLINK} nav ${base}.t -o nav.htm RESULT_VARIABLE status
                  ERROR_VARIABLE err WORKING_DIRECTORY ${WORK})
  if(NOT status EQUAL 1 OR NOT err MATCHES "^rptlink: cannot convert '${base}.t': the project report load keeps an empty part file \\(${base}.1p\\) beside the report and cannot create it in '.': make that folder writable, or copy the report into a folder you can write to")
    message(FATAL_ERROR "nav beside a part file that cannot be made: exit ${status}\n${err}")
  endif()
  only_these(${WORK} project-report-contents.txt ${base}.t)
elseif(STEP STREQUAL "report_item_list")
  # Without --items the items come from the report's own sheets, and the documents are those
  # that the shipped list gives, byte for byte; --items still wins.
  rptlink(0 item-doc ${item_report} -o listed.htm --items ${items})
  rptlink(0 item-doc ${item_report} -o own.htm)
  same_bytes(${WORK}/own.htm ${WORK}/listed.htm)
  rptlink(0 nav project-report-contents.txt -o listed-nav.htm --items ${items})
  rptlink(0 nav project-report-contents.txt -o own-nav.htm)
  same_bytes(${WORK}/own-nav.htm ${WORK}/listed-nav.htm)
  file(WRITE ${WORK}/other.csv "number,name\n1,E001 OTHER PUMP\n")
  rptlink(0 item-doc ${item_report} -o other.htm --items other.csv)
  file(READ ${WORK}/other.htm text)
  if(NOT text MATCHES "<TH scope=\"row\">OTHER PUMP</TH>" OR text MATCHES "REFLUX_PUMP")
    message(FATAL_ERROR "--items does not win over the report's own items")
  endif()
  # convert names each page's item in the index from the report's own list.
  rptlink(0 convert ${item_report} -o out -q)
  file(READ ${WORK}/out/index.html text)
  if(NOT text MATCHES "<td>17</td><td>BLDG017 WAREHOUSE</td>.*<td>7</td><td>BP007 UTILITY PIPING</td>")
    message(FATAL_ERROR "convert without --items names no items in its index")
  endif()
else()
  message(FATAL_ERROR "scenarios.cmake: no step ${STEP}")
endif()
