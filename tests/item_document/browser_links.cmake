# Writes the example item report document and opens it in headless Chromium; the page as the
# browser parsed it must hold an anchor for every in-page link of its links table.
#   cmake -DCOMMAND=<rptlink> -DCHROMIUM=<chromium> -DREPORT=<report> -DITEMS=<items.csv>
#         -DDATABASE=<display names> -DWORKDIR=<dir> -P browser_links.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../support/browser_page.cmake)
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
set(document ${WORKDIR}/item-report.htm)
execute_process(COMMAND ${COMMAND} item-doc ${REPORT} -o ${document} --items ${ITEMS} --object-db ${DATABASE}
  RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "rptlink item-doc failed: ${errors}")
endif()
browser_parsed_page("${CHROMIUM}" ${WORKDIR} ${document} dom)
page_part("${dom}" "<table id=\"links\">" "</table>" table)
# The example has 13 design data sheets, 8 summary blocks and 16 items with bulk lines.
check_in_page_links("${dom}" "${table}" 37 "the links table")
