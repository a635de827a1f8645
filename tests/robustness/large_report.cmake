# A project report of more than 2 GiB, made by the report generator, converted into its
# navigation document by the command line: the document is the whole report (the same bytes on
# every system, but for the line ends), and its navigation tree reaches the report's last group,
# which lies beyond 2 GiB. The files (4.5 GB) are removed when the test ends.
#   cmake [-DEMULATOR=<wine-run>] -DGENERATOR=<rptlink-report-gen> -DRPTLINK=<rptlink> -DWORKDIR=<dir>
#         -DCRLF=<ON for Windows> -P large_report.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})

function(run out_variable)
  execute_process(COMMAND ${EMULATOR} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
                  WORKING_DIRECTORY ${WORKDIR})
  if(NOT status EQUAL 0)
    file(REMOVE_RECURSE ${WORKDIR})
    message(FATAL_ERROR "${ARGN}\nexit ${status}\n${out}${err}")
  endif()
  set(${out_variable} "${out}" PARENT_SCOPE)
endfunction()

function(expect condition what)
  if(NOT ${condition})
    file(REMOVE_RECURSE ${WORKDIR})
    message(FATAL_ERROR "${what}")
  endif()
endfunction()

# 999,999 items in 9,999 report groups with CRLF line ends: 2,169,769,738 bytes.
run(ignored ${GENERATOR} project-report --layout contents --items 999999 --groups 9999 --seed 1 --line-ends crlf
    -o large.txt)
file(SIZE ${WORKDIR}/large.txt report_size)
set(over_2_gib FALSE)
if(report_size GREATER 2147483648)
  set(over_2_gib TRUE)
endif()
expect(over_2_gib "the report has ${report_size} bytes, no more than 2 GiB")

run(tree ${RPTLINK} nav large.txt -o large.htm --tree)

# The document as Linux writes it (the items taken from the report's own pages, no --items) has
# 2,752,673,850 bytes in 49,356,664 lines; Windows writes each line end as CR LF.
set(expected_size 2752673850)
if(CRLF)
  math(EXPR expected_size "${expected_size} + 49356664")
endif()
file(SIZE ${WORKDIR}/large.htm document_size)
set(whole FALSE)
if(document_size EQUAL expected_size)
  set(whole TRUE)
endif()
expect(whole "the document has ${document_size} bytes, not ${expected_size}")
math(EXPR tail_start "${document_size} - 16")
file(READ ${WORKDIR}/large.htm ending OFFSET ${tail_start})
string(REPLACE "\r" "" ending "${ending}")
set(ends FALSE)
if(ending MATCHES "</html>\n+$")
  set(ends TRUE)
endif()
expect(ends "the document does not end with its closing line: '${ending}'")

# The navigation tree: its lines (quoted titles, indented), the same on every system.
string(REPLACE "\r" "" tree "${tree}")
string(REGEX REPLACE "(^|\n)[^ \"\n][^\n]*" "" tree_lines "${tree}")
string(SHA256 tree_hash "${tree_lines}")
set(same_tree FALSE)
if(tree_hash STREQUAL "126b9303919c4dc276a32a536459405927e1aed96c860a649474ee4750382f98")
  set(same_tree TRUE)
endif()
expect(same_tree "the navigation tree differs (SHA-256 ${tree_hash})")

file(REMOVE_RECURSE ${WORKDIR})
message(STATUS "a report of ${report_size} bytes converted into a document of ${document_size} bytes")
