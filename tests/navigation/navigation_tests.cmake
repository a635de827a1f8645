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
  FILE doc.htm REGEX "^<! RUV FILE>@NL@<!DOCTYPE html>.*<title>EXAMPLE PROCESS PLANT - GULF COAST EXPANSION - project report</title>.*<li><!a href=\"#AREA_001__PROCESS_UNIT\">.*<a href=\"#_DD_E001_REFLUX_PUMP_\\$1_A\">Equipment Design Data</a>.*<!START \"Equipment_List_AREA_001__PROCESS_UNIT\">.*<!START \"_MX_E001_REFLUX_PUMP_\\$1_A\">.*</html>@NL@@NL@$")
rptlink_cli_case(nav_contract_display_names EXIT 0
  ARGS nav|project-report-contract.txt|-o|doc.htm|--items|${example_items}|--object-db|${display_names_db}
  COPY ${contract_report} STDOUT "^document written to doc.htm@NL@$"
  FILE doc.htm REGEX "<li><a href=\"#Summaries_By_Report_Group_\">Summaries By Report Group </a>.*<TH scope=\"row\">Reflux pump #1 A</TH>")
set_tests_properties(cli.nav_contract_display_names PROPERTIES FIXTURES_REQUIRED display_names)
rptlink_cli_case(nav_own_template EXIT 0 ARGS nav|project-report-contents.txt|-o|doc.htm|-t|${navigation_template}
  COPY ${contents_report} FILE doc.htm REGEX "<title>EXAMPLE PROCESS PLANT - GULF COAST EXPANSION - project report</title>")
rptlink_cli_case(nav_not_a_project_report EXIT nonzero ARGS nav|item-report.txt|-o|doc.htm
  COPY ${PROJECT_SOURCE_DIR}/examples/item-report.txt
  STDERR "Error while loading report: 10@NL@rptlink: cannot convert the project report 'item-report.txt' into 'doc.htm': 10 [^@NL@]*contents heading[^@NL@]*@NL@$")
rptlink_cli_case(nav_template_without_title EXIT nonzero ARGS nav|project-report-contents.txt|-o|doc.htm|-t|${cli_data}/plain.txt
  COPY ${contents_report} STDERR "^rptlink: cannot convert [^@NL@]*: 17 the template has no line holding _TITLE_@NL@$")
rptlink_cli_case(nav_missing_report EXIT nonzero ARGS nav|no-such-report.txt|-o|doc.htm
  STDERR "^rptlink: cannot open the report 'no-such-report.txt'@NL@$")
rptlink_cli_case(nav_unwritable EXIT nonzero ARGS nav|project-report-contents.txt|-o|no-dir/doc.htm
  COPY ${contents_report} STDERR "^rptlink: cannot convert [^@NL@]*: 2 a file could not be opened")

# Blocks of a small navigation document.
rptlink_cli_case(extract_help EXIT 0 ARGS extract|--help STDOUT "DOC.*NAME")
rptlink_cli_case(extract_by_title EXIT 0 ARGS "extract|${cli_data}/navigation.htm|Master summary"
  STDOUT "^<!START \"Master_summary\">@NL@<h3 id=\"Master_summary\">Master summary</h3>@NL@ MASTER SUMMARY@NL@<!END \"Master_summary\">@NL@$")
rptlink_cli_case(extract_to_file EXIT 0 ARGS "extract|${cli_data}/navigation.htm|#Project Information|-o|block.htm"
  STDOUT "^$" FILE block.htm REGEX "^<!START \"Project_Information\">@NL@<!START \"Master_summary\">.*<!END \"Project_Information\">@NL@$")
rptlink_cli_case(extract_unknown_name EXIT nonzero ARGS extract|${cli_data}/navigation.htm|Master
  STDOUT "^$" STDERR "^rptlink: the document '.*navigation.htm' has no block named 'Master'@NL@$")
rptlink_cli_case(extract_missing_document EXIT nonzero ARGS extract|no-such.htm|Master
  STDERR "^rptlink: cannot open the document 'no-such.htm'@NL@$")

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
