# The report's text encoding through the command line:
#   cmake -DRPTLINK=<host> [-DEMULATOR=<runner>] -DEXAMPLES=<dir> -DDATA=<dir> -DWORK=<dir> -DSTEP=<step>
#         -P encodings.cmake
#   item_lists        item lists as Excel saves them (UTF-8 with and without a byte order mark,
#                     the code page, UTF-16LE, semicolons, tabs, empty columns after the name,
#                     CRLF) give the same pages and documents, for a report in UTF-8 and its twin
#                     in windows-1252; the pages declare the report's encoding and hold the
#                     item's name in it
#   kind              kind names the encoding it found: UTF-8, or the code page of --encoding
#   own_template      a user's template that declares another encoding than the report's is
#                     used, with a one-line warning; one that agrees gets none; a report of plain
#                     ASCII takes the names in the template's encoding
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{SOURCE_DATE_EPOCH} 0)

include(${CMAKE_CURRENT_LIST_DIR}/run_steps.cmake)

# The example report with its first item's description in German: once in UTF-8, once in
# windows-1252 (Ü is the byte 0xDC there).
file(READ ${EXAMPLES}/item-report.txt example)
string(ASCII 220 capital_u_umlaut)
string(REPLACE "REFLUX PUMP #1 A" "RÜCKLAUFPUMPE 1A" utf8_report "${example}")
string(REPLACE "REFLUX PUMP #1 A" "R${capital_u_umlaut}CKLAUFPUMPE 1A" cp1252_report "${example}")
file(WRITE ${WORK}/report-utf8.txt "${utf8_report}")
file(WRITE ${WORK}/report-cp1252.txt "${cp1252_report}")

if(STEP STREQUAL "item_lists")
  set(lists utf8.csv utf8-bom.csv cp1252.csv utf16le.txt semicolons.csv tabs.txt trailing-columns.csv crlf.csv)
  foreach(report utf8 cp1252)
    foreach(list IN LISTS lists)
      set(out ${report}-${list})
      rptlink(0 item-pages report-${report}.txt -o ${out} --items ${DATA}/item-lists/${list} -q)
      rptlink(0 item-doc report-${report}.txt -o ${out}/document.htm --items ${DATA}/item-lists/${list} -q)
      file(GLOB written RELATIVE ${WORK}/${out} ${WORK}/${out}/*)
      list(LENGTH written count)
      if(NOT count EQUAL 22)
        message(FATAL_ERROR "${out}: ${count} files written: ${written}")
      endif()
      foreach(name IN LISTS written)
        same_bytes(${WORK}/${report}-utf8.csv/${name} ${WORK}/${out}/${name})
      endforeach()
    endforeach()
  endforeach()
  file(READ ${WORK}/utf8-utf8.csv/IT000001.htm page)
  if(NOT page MATCHES "<meta charset=\"utf-8\">.*<title>Item 1 E001 RÜCKLAUFPUMPE 1A</title>")
    message(FATAL_ERROR "the UTF-8 report's page does not declare UTF-8 or lacks the item's name:\n${page}")
  endif()
  file(READ ${WORK}/cp1252-utf8.csv/IT000001.htm page)
  if(NOT page MATCHES "<meta charset=\"windows-1252\">.*<title>Item 1 E001 R${capital_u_umlaut}CKLAUFPUMPE 1A</title>")
    message(FATAL_ERROR "the windows-1252 report's page does not declare windows-1252 or lacks the item's name")
  endif()
  # The document's links table names the item as the report's text has it, and links it.
  file(READ ${WORK}/cp1252-utf8.csv/document.htm document)
  if(NOT document MATCHES "<meta charset=\"windows-1252\">.*href=\"#_DD_E001_+R${capital_u_umlaut}CKLAUFPUMPE_1A\"")
    message(FATAL_ERROR "the windows-1252 report's document does not link its first item by its name")
  endif()
elseif(STEP STREQUAL "kind")
  # A character of two bytes on either side of the end of the first 1 MB block that is read.
  string(LENGTH "${utf8_report}" length)
  math(EXPR padding "1048576 - ${length} - 2")
  string(REPEAT "x" ${padding} filler)
  file(WRITE ${WORK}/report-long.txt "${utf8_report}${filler}\n°C\n")
  foreach(run "report-utf8.txt;windows-1252;UTF-8" "report-long.txt;windows-1252;UTF-8" "report-cp1252.txt;windows-1252;windows-1252"
              "report-cp1252.txt;ISO-8859-2;iso-8859-2" "report-cp1252.txt;cp1250;windows-1250")
    list(GET run 0 report)
    list(GET run 1 code_page)
    list(GET run 2 said)
    execute_process(COMMAND ${EMULATOR} ${RPTLINK} kind ${report} --encoding ${code_page} OUTPUT_VARIABLE out
                    RESULT_VARIABLE status WORKING_DIRECTORY ${WORK})
    if(NOT status EQUAL 0 OR NOT out MATCHES "^${report}: 9 no document marker on the first line: item report, text in ${said}\r?\n$")
      message(FATAL_ERROR "kind ${report} --encoding ${code_page}: exit ${status}: ${out}")
    endif()
  endforeach()
elseif(STEP STREQUAL "own_template")
  file(READ ${EXAMPLES}/item-page-template.htm page_template)
  file(WRITE ${WORK}/utf8-template.htm "${page_template}")
  string(REPLACE "charset=\"utf-8\"" "charset=\"windows-1252\"" cp1252_template "${page_template}")
  file(WRITE ${WORK}/cp1252-template.htm "${cp1252_template}")
  set(items --items ${DATA}/item-lists/utf8.csv)
  rptlink(0 item-pages report-cp1252.txt -o pages -t utf8-template.htm ${items})
  if(NOT stderr MATCHES "^rptlink: warning: the template 'utf8-template.htm' declares utf-8 but the report is windows-1252: [^\n]*\n$")
    message(FATAL_ERROR "no one-line warning of the template's encoding: ${stderr}")
  endif()
  if(NOT EXISTS ${WORK}/pages/IT000021.htm)
    message(FATAL_ERROR "the pages were not written")
  endif()
  foreach(run "report-cp1252.txt;cp1252-template.htm" "report-utf8.txt;utf8-template.htm"
              "${EXAMPLES}/item-report.txt;cp1252-template.htm")
    list(GET run 0 report)
    list(GET run 1 template)
    rptlink(0 item-pages ${report} -o agreeing -t ${template} ${items})
    if(NOT stderr STREQUAL "")
      message(FATAL_ERROR "a warning for ${template} with ${report}: ${stderr}")
    endif()
  endforeach()
  # A name with a character that the report's code page lacks is told.
  file(WRITE ${WORK}/greek.csv "number,name\n1,E001 PUMPE Ω\n")
  rptlink(0 item-pages report-cp1252.txt -o greek --items greek.csv)
  if(NOT stderr MATCHES "^rptlink: warning: the item list 'greek.csv' has 1 name with characters that windows-1252, the report's encoding, lacks: they show as '\\?'\n$")
    message(FATAL_ERROR "no warning of a name beyond the code page: ${stderr}")
  endif()
  # A report of plain ASCII takes the template's encoding for the names it is given.
  rptlink(0 item-pages ${EXAMPLES}/item-report.txt -o ascii -t cp1252-template.htm --items ${DATA}/item-lists/utf8.csv -q)
  file(READ ${WORK}/ascii/IT000001.htm page)
  if(NOT page MATCHES "<title>Item 1 E001 R${capital_u_umlaut}CKLAUFPUMPE 1A</title>")
    message(FATAL_ERROR "the name on the page of an ASCII report is not in its template's windows-1252")
  endif()
else()
  message(FATAL_ERROR "encodings.cmake: no step ${STEP}")
endif()
