# The command-line host's exit codes, output and errors, one CTest case per call.
set(cli_work ${CMAKE_BINARY_DIR}/test-tmp/cli)
set(cli_examples ${PROJECT_SOURCE_DIR}/tests/cli/data)

# Line ends in the expected patterns are written @NL@ (the command line carries no newline).
# rptlink_cli_case(NAME EXIT <n|nonzero> ARGS <a|b|c> [STDOUT re] [STDERR re] [STDERR_LINES n]
#                  [STDIN file] [COPY file|file] [FILE path REGEX re])
function(rptlink_cli_case name)
  cmake_parse_arguments(C "" "EXIT;ARGS;STDOUT;STDERR;STDERR_LINES;STDIN;COPY;FILE;REGEX" "" ${ARGN})
  set(defs -DCOMMAND=$<TARGET_FILE:rptlink_cli> "-DARGS=${C_ARGS}" -DEXPECT_EXIT=${C_EXIT}
           -DWORKDIR=${cli_work}/${name} "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}")
  if(DEFINED C_STDOUT)
    list(APPEND defs "-DEXPECT_STDOUT=${C_STDOUT}")
  endif()
  if(DEFINED C_STDERR)
    list(APPEND defs "-DEXPECT_STDERR=${C_STDERR}")
  endif()
  if(DEFINED C_STDERR_LINES)
    list(APPEND defs -DEXPECT_STDERR_LINES=${C_STDERR_LINES})
  endif()
  if(DEFINED C_STDIN)
    list(APPEND defs -DSTDIN_FILE=${C_STDIN})
  endif()
  if(DEFINED C_COPY)
    list(APPEND defs "-DCOPY_FILES=${C_COPY}")
  endif()
  if(DEFINED C_FILE)
    list(APPEND defs -DCHECK_FILE=${cli_work}/${name}/${C_FILE} "-DCHECK_FILE_REGEX=${C_REGEX}")
  endif()
  add_test(NAME cli.${name} COMMAND ${CMAKE_COMMAND} ${defs} -P ${PROJECT_SOURCE_DIR}/tests/cli/run_cli.cmake)
endfunction()

rptlink_cli_case(version EXIT 0 ARGS --version STDOUT "^rptlink ${PROJECT_VERSION}")
rptlink_cli_case(help EXIT 0 ARGS --help STDOUT "kind.*wrap")
rptlink_cli_case(kind_help EXIT 0 ARGS kind|--help STDOUT "FILE")
rptlink_cli_case(wrap_help EXIT 0 ARGS wrap|--help STDOUT "--output")
rptlink_cli_case(no_subcommand EXIT nonzero ARGS "" STDERR ".")
rptlink_cli_case(unknown_subcommand EXIT nonzero ARGS frobnicate STDERR ".")
rptlink_cli_case(kind_of_each EXIT 0
  ARGS kind|${cli_examples}/project.htm|${cli_examples}/item.htm|${cli_examples}/plain.txt
  STDOUT "project.htm: 2 [^@NL@]*@NL@[^@NL@]*item.htm: 1 [^@NL@]*@NL@[^@NL@]*plain.txt: 9 ")
rptlink_cli_case(kind_of_missing EXIT nonzero ARGS kind|${cli_examples}/item.htm|no-such-file
  STDOUT "item.htm: 1 .*no-such-file: -1 " STDERR "^rptlink: 1 of 2 files cannot be read@NL@$")
rptlink_cli_case(wrap_file EXIT 0 ARGS wrap|${cli_examples}/plain.txt|-o|page.htm
  FILE page.htm REGEX "<BODY><PRE>@NL@plain text, no marker@NL@@NL@</PRE></BODY></HTML>@NL@$")
rptlink_cli_case(wrap_stdin EXIT 0 ARGS wrap|-|-o|page.htm STDIN ${cli_examples}/plain.txt
  FILE page.htm REGEX "<BODY><PRE>@NL@plain text, no marker@NL@@NL@</PRE></BODY></HTML>@NL@$")
rptlink_cli_case(wrap_missing_text EXIT nonzero ARGS wrap|no-such-file|-o|page.htm
  STDERR "^rptlink: cannot open 'no-such-file'@NL@$")
rptlink_cli_case(wrap_unwritable_page EXIT nonzero ARGS wrap|${cli_examples}/plain.txt|-o|no-dir/page.htm
  STDERR "^rptlink: cannot write the page 'no-dir/page.htm'@NL@$")
rptlink_cli_case(wrap_without_output EXIT nonzero ARGS wrap|${cli_examples}/plain.txt STDERR "output")

# Item pages and scans over the shipped example report.
set(example_report ${PROJECT_SOURCE_DIR}/examples/item-report.txt)
set(example_items ${PROJECT_SOURCE_DIR}/examples/items.csv)
rptlink_cli_case(item_pages_example EXIT 0 ARGS item-pages|${example_report}|-o|.|--items|${example_items}
  STDOUT "^1\t1\tIT000001.htm\t119,227@NL@.*@NL@21 items, 21 pages written in .@NL@$"
  FILE IT000001.htm REGEX "<title>Item 1 E001 REFLUX PUMP #1 A</title>")
rptlink_cli_case(item_pages_own_template EXIT 0
  ARGS item-pages|${example_report}|-o|.|-t|${cli_examples}/template.htm
  STDOUT "21 items, 21 pages written" FILE IT000001.htm REGEX "^page of 1 \\(\\) caption Equipment Design Data@NL@")
rptlink_cli_case(item_pages_missing_report EXIT nonzero ARGS item-pages|no-such-report|-o|.
  STDERR "^rptlink: cannot open the report 'no-such-report'@NL@$")
rptlink_cli_case(item_pages_missing_template EXIT nonzero ARGS item-pages|${example_report}|-o|.|-t|no-such-template
  STDERR "^rptlink: cannot open the template 'no-such-template'@NL@$")
rptlink_cli_case(item_pages_missing_directory EXIT nonzero ARGS item-pages|${example_report}|-o|no-such-dir
  STDERR "^rptlink: the output directory 'no-such-dir' does not exist@NL@$")
rptlink_cli_case(item_pages_bad_item_list EXIT nonzero ARGS item-pages|${example_report}|-o|.|--items|${cli_examples}/bad-items.csv
  STDERR "^rptlink: item list '.*bad-items.csv' row 3: expected number,name@NL@$")
rptlink_cli_case(scan_sheets_example EXIT 0 ARGS scan|sheets|${example_report}
  STDOUT "^item 1\tkind 1\tat 0\tlength [0-9]+\tdirect 119,227@NL@.*@NL@20 sheets, ending at [0-9]+@NL@$")
# The end mark leaves the position after the last bulk block, not at the page break that
# follows it.
rptlink_cli_case(scan_bulks_example EXIT 0 ARGS scan|bulks|${example_report}|--items|${example_items}
  STDOUT "^item 1\tat 0\tlength [0-9]+@NL@.*@NL@16 bulk runs, ending at 41992@NL@$")
rptlink_cli_case(scan_unknown_target EXIT nonzero ARGS scan|pages|${example_report} STDERR ".")

# Project report sections, over copies of the shipped examples (the load leaves its part file
# beside the report).
set(contents_report ${PROJECT_SOURCE_DIR}/examples/project-report-contents.txt)
set(contract_report ${PROJECT_SOURCE_DIR}/examples/project-report-contract.txt)
rptlink_cli_case(sections_help EXIT 0 ARGS sections|--help STDOUT "REPORT")
rptlink_cli_case(sections_contents EXIT 0 ARGS sections|project-report-contents.txt COPY ${contents_report}
  STDOUT "^project-report-contents.txt: 43 sections, table of contents@NL@ +# +cat +start +end +pages +group +appendix +name@NL@ +0 +F +0 +[0-9]+ +2 +- +- +\"Title page\"@NL@.* 11 +R +0 +0 +0 +yes +- +\"AREA 001  PROCESS UNIT\"@NL@.* 35 +A +[0-9]+ +[0-9]+ +[0-9]+ +- +A +\"Design data sheets\"@NL@.*subtitle: \"EXAMPLE PROCESS PLANT - GULF COAST EXPANSION\"@NL@@NL@topic tree:@NL@  \"Introduction\"@NL@.*  \"Report Group Information\"@NL@    \"Summary of report groups\"  [0-9]+\\.\\.[0-9]+  pages 2@NL@    \"AREA 001  PROCESS UNIT\"@NL@      \"Equipment List\"  .*  \"Appendices\"@NL@"
  FILE project-report-contents.1p REGEX "^$")
rptlink_cli_case(sections_contract EXIT 0 ARGS sections|project-report-contract.txt COPY ${contract_report}
  STDOUT "^project-report-contract.txt: 47 sections, contract structure@NL@.*  \"Contract Information\"@NL@    \"Contract C-01 Process Units\".*    \"Summaries By Report Group \"  ")
rptlink_cli_case(sections_not_a_project_report EXIT nonzero ARGS sections|item-report.txt COPY ${example_report}
  STDERR "^rptlink: the project report 'item-report.txt' does not load: 10 end of file before either contents heading@NL@$")
rptlink_cli_case(sections_missing_report EXIT nonzero ARGS sections|no-such-report.txt
  STDERR "^rptlink: the project report 'no-such-report.txt' does not load: 8 the report cannot be opened@NL@$")
rptlink_cli_case(sections_path_without_point EXIT nonzero ARGS sections|report
  STDERR "does not load: 7 the report path is missing or empty, or holds no \"\\.\"@NL@$")
rptlink_cli_case(sections_without_report EXIT nonzero ARGS sections STDERR "REPORT")

# Project report pages and scans over a small project report: a design data page continued on
# the next page, a component data sheet, an area bulk page, the component design-data table and
# the detailed bulk listing.
set(project_report ${cli_examples}/project-report.txt)
set(project_items ${cli_examples}/project-items.csv)
rptlink_cli_case(project_pages_fixture EXIT 0
  ARGS project-pages|${project_report}|-o|.|--items|${project_items}
  STDOUT "^101\t1\tCP000001.htm\t2,000@NL@102\t2\tCP000002.htm\t41,200 / 310@NL@.*@NL@105\t0\tCP000006.htm\t3,900 / 24@NL@6 items, 6 pages written in .@NL@$"
  FILE CP000001.htm REGEX "^<! RUV FILE>@NL@<!DOCTYPE html>@NL@.*DESCRIPTION[^@NL@]*@NL@ @NL@ D E S I G N.*DESIGN PRESSURE")
rptlink_cli_case(project_pages_own_template EXIT 0 ARGS project-pages|${project_report}|-o|.|-t|${cli_examples}/template.htm
  STDOUT "6 items, 6 pages written" FILE CP000003.htm REGEX "^<! RUV FILE>@NL@page of 103 \\(\\) caption Area Bulks Report@NL@$")
rptlink_cli_case(project_pages_missing_report EXIT nonzero ARGS project-pages|no-such-report|-o|.
  STDERR "^rptlink: cannot open the report 'no-such-report'@NL@$")
rptlink_cli_case(project_pages_cut_report EXIT nonzero ARGS project-pages|${cli_examples}/project-cut.txt|-o|.
  STDERR "^Error in Get_ItemPage_and_comp2@NL@rptlink: cannot split '.*project-cut.txt' into pages in '.'@NL@$")
rptlink_cli_case(scan_project_fixture EXIT 0 ARGS scan|project|${project_report}
  STDOUT "^item 101\tkind 1\tat 0\tlength [0-9]+\tcomponent @NL@item 102\tkind 2\tat [0-9]+\tlength [0-9]+\tcomponent @NL@item 103\tkind 3\tat [0-9]+\tlength [0-9]+\tcomponent 1,500@NL@.*@NL@5 pages, ending at [0-9]+@NL@$")
rptlink_cli_case(scan_project_cut_report EXIT nonzero ARGS scan|project|${cli_examples}/project-cut.txt
  STDERR "^Error in Get_ItemPage_and_comp2@NL@rptlink: the scan of '.*project-cut.txt' failed at position 0@NL@$")

# The shipped project report: its area bulk items (in the report groups), design data sheets with
# a continued page, component blocks and bulk lines.
rptlink_cli_case(project_pages_example EXIT 0 ARGS project-pages|${contents_report}|-o|.|--items|${example_items}
  STDOUT "^5\t3\tCP000001.htm\t48,062@NL@.*@NL@3\t2\tCP000007.htm\t73,236 / 334@NL@.*@NL@10\t1\tCP000012.htm\t@NL@.*@NL@21 items, 21 pages written in .@NL@$"
  FILE CP000012.htm REGEX " N30 [^@NL@]*@NL@ MARK [^@NL@]*@NL@ N31 .* N61 ")
rptlink_cli_case(scan_project_example EXIT 0 ARGS scan|project|${contents_report}
  STDOUT "^item 5\tkind 3\tat 0\tlength [0-9]+\tcomponent 48,062@NL@.*@NL@item 10\tkind 1\tat [0-9]+\tlength 7094\tcomponent @NL@.*@NL@20 pages, ending at 90928@NL@$")
