# Writes the navigation documents of both example project reports and opens them in headless
# Chromium; the page as the browser parsed it must hold an anchor for every link of its
# navigation tree and of its links table.
#   cmake -DCOMMAND=<rptlink> -DCHROMIUM=<chromium> -DCONTENTS=<report> -DCONTRACT=<report>
#         -DITEMS=<items.csv> -DDATABASE=<display names> -DWORKDIR=<dir> -P browser_links.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../support/browser_page.cmake)
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
# The tree's links: the sections and report group sub-entries (the report groups' own entries
# are disabled); the table's: the items' design data, summary and bulk links.
foreach(example "contents|${CONTENTS}|35|45" "contract|${CONTRACT}|39|45")
  string(REPLACE "|" ";" example "${example}")
  list(GET example 0 layout)
  list(GET example 1 source)
  list(GET example 2 tree_links)
  list(GET example 3 table_links)
  set(report ${WORKDIR}/${layout}.txt)
  file(COPY_FILE ${source} ${report})  # the load leaves its part file beside the report
  set(document ${WORKDIR}/${layout}.htm)
  execute_process(COMMAND ${COMMAND} nav ${report} -o ${document} --items ${ITEMS} --object-db ${DATABASE}
    RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "rptlink nav failed: ${errors}")
  endif()
  browser_parsed_page("${CHROMIUM}" ${WORKDIR}/${layout} ${document} dom)
  page_part("${dom}" "<nav class=\"tree\"" "</nav>" tree)
  check_in_page_links("${dom}" "${tree}" ${tree_links} "the ${layout} document's tree")
  page_part("${dom}" "<table id=\"links\">" "</table>" table)
  check_in_page_links("${dom}" "${table}" ${table_links} "the ${layout} document's links table")
endforeach()
