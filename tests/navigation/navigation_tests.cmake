# The navigation document beyond the test program: the command-line host's nav and extract over
# the shipped example project reports, and the example document in a real browser.
target_compile_definitions(navigation_tests PRIVATE RPTLINK_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")

set(contents_report ${PROJECT_SOURCE_DIR}/examples/project-report-contents.txt)
set(contract_report ${PROJECT_SOURCE_DIR}/examples/project-report-contract.txt)
set(example_items ${PROJECT_SOURCE_DIR}/examples/items.csv)
set(navigation_template ${PROJECT_SOURCE_DIR}/examples/navigation-template.htm)
set(cli_data ${PROJECT_SOURCE_DIR}/tests/cli/data)

# Copies of the reports: the load leaves its part file beside the report.
rptlink_cli_case(nav_help EXIT 0 ARGS nav|--help STDOUT "--object-db.*--tree")
rptlink_cli_case(nav_example EXIT 0 ARGS nav|project-report-contents.txt|-o|doc.htm|--items|${example_items}|--tree
  COPY ${contents_report}
  STDOUT "^\"Introduction\"@NL@  \"Title page\"@NL@    \"Title page\"@NL@    \"Title_page\"@NL@.*@NL@\"Report Group Information\"@NL@  \"Summary of report groups\"@NL@.*  \"AREA 001  PROCESS UNIT\"@NL@    \"Equipment List\"@NL@      \"Equipment List\"@NL@      \"Equipment_List\"@NL@.*@NL@document written to doc.htm@NL@$"
  FILE doc.htm REGEX "^<! RUV FILE>@NL@<!DOCTYPE html>.*<title>EXAMPLE PROCESS PLANT - GULF COAST EXPANSION - project report</title>.*<li><!a href=\"#AREA_001__PROCESS_UNIT\">.*<a href=\"#_DD_E001_+REFLUX_PUMP_\\$1_A\">Equipment Design Data</a>.*<!START \"Equipment_List_AREA_001__PROCESS_UNIT\">.*<!START \"_MX_E001_+REFLUX_PUMP_\\$1_A\">.*</html>@NL@@NL@$"
  ABSENT leaf.rrr|.rptlink)
rptlink_cli_case(nav_contract_display_names EXIT 0
  ARGS nav|project-report-contract.txt|-o|doc.htm|--items|${example_items}|--object-db|${display_names_db}
  COPY ${contract_report} STDOUT "^document written to doc.htm@NL@$"
  FILE doc.htm REGEX "<li><a href=\"#Summaries_By_Report_Group_\">Summaries By Report Group </a>.*<TH scope=\"row\">Reflux pump #1 A</TH>")
set_tests_properties(cli.nav_contract_display_names PROPERTIES FIXTURES_REQUIRED display_names)
# A template of its own (the example's with a title line of its own), so that the document shows
# which template made it.
file(READ ${navigation_template} own_template)
string(REPLACE "<title>_TITLE_ - project report</title>" "<title>_TITLE_ (a template of its own)</title>"
       own_template "${own_template}")
file(WRITE ${CMAKE_BINARY_DIR}/test-tmp/own-navigation-template.htm "${own_template}")
rptlink_cli_case(nav_own_template EXIT 0 ARGS nav|project-report-contents.txt|-o|doc.htm|-t|${CMAKE_BINARY_DIR}/test-tmp/own-navigation-template.htm
  COPY ${contents_report} FILE doc.htm REGEX "<title>EXAMPLE PROCESS PLANT - GULF COAST EXPANSION \\(a template of its own\\)</title>")
rptlink_cli_case(nav_not_a_project_report EXIT 1 ARGS nav|item-report.txt|-o|doc.htm
  COPY ${PROJECT_SOURCE_DIR}/examples/item-report.txt
  STDERR "^rptlink: the project report 'item-report.txt' does not load: end of file before either contents heading \\(load result 10\\) \\(the library says: Error while loading report: 10\\): this is an item report: use 'rptlink item-doc' \\(or 'rptlink convert'\\)@NL@$"
  ABSENT doc.htm)
rptlink_cli_case(nav_template_without_title EXIT 1 ARGS nav|project-report-contents.txt|-o|doc.htm|-t|${cli_data}/plain.txt
  COPY ${contents_report} STDERR "^rptlink: cannot convert the project report [^@NL@]*: the template has no line holding _TITLE_ \\(result 17\\)@NL@$"
  ABSENT doc.htm|.rptlink)

# Blocks of a small navigation document.
rptlink_cli_case(extract_help EXIT 0 ARGS extract|--help STDOUT "DOC NAME.*--list")
rptlink_cli_case(extract_by_title EXIT 0 ARGS "extract|${cli_data}/navigation.htm|Master summary"
  STDOUT "^<!START \"Master_summary\">@NL@<h3 id=\"Master_summary\">Master summary</h3>@NL@ MASTER SUMMARY@NL@<!END \"Master_summary\">@NL@$")
rptlink_cli_case(extract_from_standard_input EXIT 0 ARGS "extract|-|Master summary" STDIN ${cli_data}/navigation.htm
  STDOUT "^<!START \"Master_summary\">@NL@")
rptlink_cli_case(extract_to_file EXIT 0 ARGS "extract|${cli_data}/navigation.htm|#Project Information|-o|block.htm"
  STDOUT "^$" FILE block.htm REGEX "^<!START \"Project_Information\">@NL@<!START \"Master_summary\">.*<!END \"Project_Information\">@NL@$")
rptlink_cli_case(extract_list EXIT 0 ARGS extract|${cli_data}/navigation.htm|${cli_data}/navigation.htm|--list
  STDOUT "^[^@NL@]*navigation.htm: Project_Information@NL@[^@NL@]*navigation.htm: Master_summary@NL@.*navigation.htm: Project_Information@NL@")
# A template may set its markers amid tags on their lines, as the shipped one does.
rptlink_cli_case(extract_list_markers_amid_tags EXIT 0 ARGS extract|${cli_data}/navigation-markers-amid-tags.htm|--list
  STDOUT "^Area_1@NL@$")
rptlink_cli_case(extract_suggests_amid_tags EXIT 1 ARGS "extract|${cli_data}/navigation-markers-amid-tags.htm|area 1 "
  STDERR "did you mean 'Area_1'\\?")
# A name not found suggests the closest, case and trailing blanks ignored.
foreach(case "Master|Master_summary" "master SUMMARY|Master_summary" "Projekt Information|Project_Information")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 asked)
  list(GET fields 1 suggested)
  string(MAKE_C_IDENTIFIER "${asked}" id)
  rptlink_cli_case(extract_suggests_${id} EXIT 1 ARGS "extract|${cli_data}/navigation.htm|${asked}"
    STDOUT "^$" STDERR "^rptlink: the document '.*navigation.htm' has no block named '${asked}': did you mean '${suggested}'[?' ]")
endforeach()

# The example navigation document in a real browser: every link of its tree and of its links
# table leads to an anchor of the parsed page. Needs Debian's chromium.
if(NOT CMAKE_CROSSCOMPILING)
  find_program(RPTLINK_CHROMIUM NAMES chromium chromium-browser)
  add_test(NAME navigation.browser_links
    COMMAND ${CMAKE_COMMAND} -DCOMMAND=$<TARGET_FILE:rptlink_cli> -DCHROMIUM=${RPTLINK_CHROMIUM}
            -DCONTENTS=${contents_report} -DCONTRACT=${contract_report} -DITEMS=${example_items}
            -DDATABASE=${display_names_db} -DWORKDIR=${CMAKE_BINARY_DIR}/test-tmp/navigation-browser
            -P ${CMAKE_CURRENT_LIST_DIR}/browser_links.cmake)
  set_tests_properties(navigation.browser_links PROPERTIES FIXTURES_REQUIRED display_names TIMEOUT 240)
endif()
