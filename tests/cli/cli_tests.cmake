# The command-line host's exit codes, output and errors, one CTest case per call.
set(cli_work ${CMAKE_BINARY_DIR}/test-tmp/cli)
set(cli_examples ${PROJECT_SOURCE_DIR}/tests/cli/data)

# Line ends in the expected patterns are written @NL@ (the command line carries no newline).
# rptlink_cli_case(NAME EXIT <n|nonzero> ARGS <a|b|c> [STDOUT re] [STDERR re] [STDERR_LINES n]
#                  [STDIN file] [COPY file|file] [FILE path REGEX re] [ABSENT path|path])
function(rptlink_cli_case name)
  cmake_parse_arguments(C "" "EXIT;ARGS;STDOUT;STDERR;STDERR_LINES;STDIN;COPY;FILE;REGEX;ABSENT" "" ${ARGN})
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
  if(DEFINED C_ABSENT)
    list(APPEND defs "-DABSENT=${C_ABSENT}")
  endif()
  add_test(NAME cli.${name} COMMAND ${CMAKE_COMMAND} ${defs} -P ${PROJECT_SOURCE_DIR}/tests/cli/run_cli.cmake)
endfunction()

# The separator that messages show between a folder and a name: a backslash on Windows (S: as a
# pattern, JS: inside a JSON string, escaped).
if(WIN32)
  set(S "\\\\")
  set(JS "\\\\\\\\")
else()
  set(S "/")
  set(JS "/")
endif()

set(example_report ${PROJECT_SOURCE_DIR}/examples/item-report.txt)
set(example_items ${PROJECT_SOURCE_DIR}/examples/items.csv)
set(contents_report ${PROJECT_SOURCE_DIR}/examples/project-report-contents.txt)
set(contract_report ${PROJECT_SOURCE_DIR}/examples/project-report-contract.txt)
set(project_report ${cli_examples}/project-report.txt)
set(project_items ${cli_examples}/project-items.csv)

# The command line itself: help, version, usage errors (exit 2, the unknown word named, one line).
rptlink_cli_case(version EXIT 0 ARGS --version STDOUT "^rptlink ${PROJECT_VERSION}")
rptlink_cli_case(help EXIT 0 ARGS --help STDOUT "convert.*kind.*Exit codes: 0 done; 1 .*2 .*3 .*130")
rptlink_cli_case(kind_help EXIT 0 ARGS kind|--help STDOUT "FILE")
rptlink_cli_case(wrap_help EXIT 0 ARGS wrap|--help STDOUT "--output")
rptlink_cli_case(no_subcommand EXIT 2 ARGS "" STDERR "^rptlink: no subcommand given" STDERR_LINES 1)
rptlink_cli_case(unknown_subcommand EXIT 2 ARGS frobnicate STDERR "^rptlink: unknown subcommand 'frobnicate' \\(see 'rptlink --help'\\)@NL@$")
rptlink_cli_case(unknown_option EXIT 2 ARGS item-doc|--frob
  STDERR "^rptlink: unknown option '--frob' of 'rptlink item-doc' \\(see 'rptlink item-doc --help'\\)@NL@$")
rptlink_cli_case(missing_argument EXIT 2 ARGS sections STDERR "^rptlink: sections: REPORT is required" STDERR_LINES 1)
rptlink_cli_case(wrap_without_output EXIT 2 ARGS wrap|${cli_examples}/plain.txt STDERR "output" STDERR_LINES 1)
rptlink_cli_case(scan_unknown_target EXIT 2 ARGS scan|sheet|${example_report}
  STDERR "^rptlink: scan: WHAT: 'sheet' is none of sheets, bulks, project: did you mean 'sheets'\\? \\(see 'rptlink scan --help'\\)@NL@$")
rptlink_cli_case(generated_man_page EXIT 0 ARGS --generate|man STDOUT "^\\.TH RPTLINK 1.*\\.SS convert.*\\\\-j, \\\\-\\\\-jobs.*\\.SH EXIT STATUS")
rptlink_cli_case(generated_bash_completion EXIT 0 ARGS --generate|bash
  STDOUT "compgen -W \"convert kind .*convert\\) words=\"[^\"]*--jobs[^\"]*\".*complete -o filenames -F _rptlink rptlink")

# kind: several files, standard input; a report's own kind told from its text.
rptlink_cli_case(kind_of_each EXIT 0
  ARGS kind|${cli_examples}/project.htm|${cli_examples}/item.htm|${cli_examples}/plain.txt|${example_report}|${contract_report}
  STDOUT "project.htm: 2 [^@NL@]*@NL@[^@NL@]*item.htm: 1 [^@NL@]*@NL@[^@NL@]*plain.txt: 9 no document marker on the first line@NL@[^@NL@]*item-report.txt: 9 [^@NL@]*: item report, text in UTF-8@NL@[^@NL@]*contract.txt: 9 [^@NL@]*: project report \\(contract structure\\), text in UTF-8@NL@$")
rptlink_cli_case(kind_of_standard_input EXIT 0 ARGS kind|- STDIN ${cli_examples}/item.htm STDOUT "^-: 1 item report document@NL@$")
rptlink_cli_case(kind_of_missing EXIT 3 ARGS kind|${cli_examples}/item.htm|no-such-file
  STDOUT "item.htm: 1 .*no-such-file: -1 " STDERR "^rptlink: cannot open the file 'no-such-file': No such file or directory@NL@$")

# Inputs that are missing, folders or unreadable: exit 3, the input and the system's reason named.
foreach(case
    "wrap_missing_text|wrap|no-such-file|-o|page.htm|cannot open the text 'no-such-file': No such file or directory"
    "wrap_folder|wrap|.|-o|page.htm|the text '.' is a folder, not a file"
    "item_pages_missing_report|item-pages|no-such-report|-o|.|cannot open the report 'no-such-report': No such file or directory"
    "item_pages_missing_template|item-pages|${example_report}|-o|.|-t|no-such-template|cannot open the template 'no-such-template': No such file or directory"
    "item_pages_items_folder|item-pages|${example_report}|-o|pages|--items|.|the item list '.' is a folder, not a file"
    "item_doc_template_folder|item-doc|${example_report}|-o|doc.htm|-t|.|the template '.' is a folder, not a file"
    "item_doc_database_folder|item-doc|${example_report}|-o|doc.htm|--object-db|.|the object database '.' is a folder, not a file"
    "nav_missing_report|nav|no-such-report.txt|-o|doc.htm|cannot open the report 'no-such-report.txt': No such file or directory"
    "extract_missing_document|extract|no-such.htm|Master|cannot open the document 'no-such.htm': No such file or directory"
    "sections_missing_report|sections|no-such-report.txt|cannot open the report 'no-such-report.txt': No such file or directory")
  string(REPLACE "|" ";" fields "${case}")
  list(POP_FRONT fields name)
  list(POP_BACK fields message)
  list(JOIN fields "|" arguments)
  string(REPLACE "(" "\\(" message "${message}")
  string(REPLACE ")" "\\)" message "${message}")
  string(REPLACE "." "\\." message "${message}")
  rptlink_cli_case(${name} EXIT 3 ARGS "${arguments}" STDERR "^rptlink: ${message}@NL@$" ABSENT page.htm|doc.htm|pages)
endforeach()

# Outputs: folders made as needed, a path in the way named, an output that is an input refused
# before anything is written (exit 2, the input left as it was).
rptlink_cli_case(wrap_file EXIT 0 ARGS wrap|${cli_examples}/plain.txt|-o|new/folder/page.htm
  FILE new/folder/page.htm REGEX "<BODY><PRE>@NL@plain text, no marker@NL@@NL@</PRE></BODY></HTML>@NL@$")
rptlink_cli_case(wrap_stdin_to_stdout EXIT 0 ARGS wrap|-|-o|- STDIN ${cli_examples}/plain.txt
  STDOUT "<BODY><PRE>\r?@NL@plain text, no marker\r?@NL@\r?@NL@</PRE></BODY></HTML>\r?@NL@$")
rptlink_cli_case(wrap_nul_byte EXIT 1 ARGS wrap|${cli_examples}/text-with-a-zero-byte.txt|-o|page.htm
  STDERR "^rptlink: cannot wrap '.*text-with-a-zero-byte.txt': it holds a NUL byte at offset 11, [^@NL@]*@NL@$" ABSENT page.htm)
rptlink_cli_case(wrap_over_its_text EXIT 2 ARGS wrap|plain.txt|-o|./plain.txt COPY ${cli_examples}/plain.txt
  STDERR "^rptlink: the output './plain.txt' is the input 'plain.txt': name another output@NL@$"
  FILE plain.txt REGEX "^plain text, no marker@NL@$")
rptlink_cli_case(item_doc_over_its_item_list EXIT 2 ARGS item-doc|${example_report}|-o|./items.csv|--items|items.csv
  COPY ${example_items} STDERR "is the input 'items.csv'" FILE items.csv REGEX "^number,name@NL@")
# A file's output that is a folder is named as such before anything is converted.
foreach(case "wrap|wrap|${cli_examples}/plain.txt" "item_doc|item-doc|${example_report}"
             "nav|nav|${contents_report}" "extract|extract|${cli_examples}/navigation.htm|Project_Information")
  string(REPLACE "|" ";" fields "${case}")
  list(POP_FRONT fields name)
  list(JOIN fields "|" arguments)
  rptlink_cli_case(${name}_output_is_a_folder EXIT 1 ARGS "${arguments}|-o|."
    STDERR "^rptlink: cannot write '\\.': it is a folder, not a file@NL@$" ABSENT .rptlink)
endforeach()
rptlink_cli_case(item_pages_output_is_a_file EXIT 1 ARGS item-pages|${example_report}|-o|plain.txt/pages COPY ${cli_examples}/plain.txt
  STDERR "^rptlink: the output folder 'plain.txt/pages' cannot be made: 'plain.txt' exists and is not a folder@NL@$")

# Page splits over the shipped example report and a small project report: a design data page
# continued on the next page, a component data sheet, an area bulk page, the component
# design-data table and the detailed bulk listing.
rptlink_cli_case(item_pages_example EXIT 0 ARGS item-pages|${example_report}|-o|pages|--items|${example_items}
  STDOUT "^item\tkind\tpage\tdirect@NL@1\tequipment design data\tIT000001.htm\t119,227@NL@.*@NL@21 items, 21 pages written in pages@NL@$"
  FILE pages/IT000001.htm REGEX "<title>Item 1 E001 REFLUX PUMP #1 A</title>" ABSENT pages/.rptlink)
rptlink_cli_case(item_pages_own_template EXIT 0
  ARGS item-pages|${example_report}|-o|.|-t|${cli_examples}/template.htm
  STDOUT "21 items, 21 pages written" FILE IT000001.htm REGEX "^page of 1 \\(E001 REFLUX PUMP #1 A\\) caption Equipment Design Data@NL@")
rptlink_cli_case(item_pages_quiet EXIT 0 ARGS item-pages|${example_report}|-o|.|-q STDOUT "^$" STDERR "^$")
rptlink_cli_case(item_pages_empty_template EXIT 1 ARGS item-pages|${example_report}|-o|.|-t|${cli_examples}/empty.htm
  STDERR "^rptlink: the template '.*empty.htm' is empty@NL@$" ABSENT IT000001.htm)
rptlink_cli_case(item_pages_of_a_project_report EXIT 1 ARGS item-pages|${contents_report}|-o|.
  STDERR "^rptlink: '.*project-report-contents.txt' is a project report, not an item report: use 'rptlink project-pages' \\(or 'rptlink convert'\\)@NL@$"
  ABSENT IT000001.htm)
rptlink_cli_case(item_pages_of_plain_text EXIT 1 ARGS item-pages|${cli_examples}/plain.txt|-o|.
  STDERR "^rptlink: no items found in '.*plain.txt': is this an item report\\?@NL@$")
rptlink_cli_case(item_pages_bad_item_list EXIT 1 ARGS item-pages|${example_report}|-o|.|--items|${cli_examples}/bad-items.csv
  STDERR "^rptlink: item list '.*bad-items.csv' row 3: expected number,name@NL@$")
rptlink_cli_case(project_pages_fixture EXIT 0
  ARGS project-pages|${project_report}|-o|.|--items|${project_items}
  STDOUT "^item\tkind\tpage\tcomponent@NL@101\tequipment design data\tCP000001.htm\t2,000@NL@102\tcomponent design data\tCP000002.htm\t41,200 / 310@NL@.*@NL@105\tbulk lines\tCP000006.htm\t3,900 / 24@NL@6 items, 6 pages written in .@NL@$"
  FILE CP000001.htm REGEX "^<! RUV FILE>@NL@<!DOCTYPE html>@NL@.*DESCRIPTION[^@NL@]*@NL@ @NL@ D E S I G N.*DESIGN PRESSURE")
rptlink_cli_case(project_pages_own_template EXIT 0 ARGS project-pages|${project_report}|-o|.|-t|${cli_examples}/template.htm
  STDOUT "6 items, 6 pages written" FILE CP000003.htm REGEX "^<! RUV FILE>@NL@page of 103 \\(SD103 PIPE RACK SUPPORTS\\) caption Area Bulks Report@NL@$")
rptlink_cli_case(project_pages_cut_report EXIT 1 ARGS project-pages|${cli_examples}/project-cut.txt|-o|.
  STDERR "^rptlink: cannot split '.*project-cut.txt' into pages in '.' \\(the library says: Error in Get_ItemPage_and_comp2\\)@NL@$")
rptlink_cli_case(project_pages_example EXIT 0 ARGS project-pages|${contents_report}|-o|.|--items|${example_items}
  STDOUT "^item\tkind\tpage\tcomponent@NL@5\tarea bulks\tCP000001.htm\t48,062@NL@.*@NL@3\tcomponent design data\tCP000007.htm\t73,236 / 334@NL@.*@NL@10\tequipment design data\tCP000012.htm\t@NL@.*@NL@21 items, 21 pages written in .@NL@$"
  FILE CP000012.htm REGEX " N30 [^@NL@]*@NL@ MARK [^@NL@]*@NL@ N31 .* N61 ")

# Scans.
rptlink_cli_case(scan_sheets_example EXIT 0 ARGS scan|sheets|${example_report}
  STDOUT "^item 1\tkind 1\tat 0\tlength [0-9]+\tdirect 119,227@NL@.*@NL@20 sheets, ending at [0-9]+@NL@$")
# The end mark leaves the position after the last bulk block, not at the page break that
# follows it.
rptlink_cli_case(scan_bulks_example EXIT 0 ARGS scan|bulks|${example_report}|--items|${example_items}
  STDOUT "^item 1\tat 0\tlength [0-9]+@NL@.*@NL@16 bulk runs, ending at 41992@NL@$")
rptlink_cli_case(scan_project_fixture EXIT 0 ARGS scan|project|${project_report}
  STDOUT "^item 101\tkind 1\tat 0\tlength [0-9]+\tcomponent @NL@item 102\tkind 2\tat [0-9]+\tlength [0-9]+\tcomponent @NL@item 103\tkind 3\tat [0-9]+\tlength [0-9]+\tcomponent 1,500@NL@.*@NL@5 pages, ending at [0-9]+@NL@$")
rptlink_cli_case(scan_project_cut_report EXIT 1 ARGS scan|project|${cli_examples}/project-cut.txt
  STDERR "^rptlink: the scan of '.*project-cut.txt' failed at position 0 \\(the library says: Error in Get_ItemPage_and_comp2\\)@NL@$")
rptlink_cli_case(scan_project_example EXIT 0 ARGS scan|project|${contents_report}
  STDOUT "^item 5\tkind 3\tat 0\tlength [0-9]+\tcomponent 48,062@NL@.*@NL@item 10\tkind 1\tat [0-9]+\tlength 7094\tcomponent @NL@.*@NL@20 pages, ending at 90928@NL@$")

# sections: what a host sees of a project report (the navigation tree), for several reports;
# copies of the reports, since the load leaves its part file beside the report.
rptlink_cli_case(sections_help EXIT 0 ARGS sections|--help STDOUT "REPORT")
rptlink_cli_case(sections_both_layouts EXIT 0
  ARGS sections|project-report-contents.txt|project-report-contract.txt COPY ${contents_report}|${contract_report}
  STDOUT "^project-report-contents.txt: project report \\(table of contents\\), 4 chapters, [0-9]+ topics@NL@  \"Introduction\"@NL@    \"Title page\"@NL@      \"Title page\"@NL@      \"Title_page\"@NL@.*  \"Report Group Information\"@NL@.*project-report-contract.txt: project report \\(contract structure\\), 5 chapters, .*  \"Contract Information\"@NL@    \"Contract C-01 Process Units\"")
rptlink_cli_case(sections_not_a_project_report EXIT 1 ARGS sections|item-report.txt COPY ${example_report}
  STDERR "^rptlink: the project report 'item-report.txt' does not load: end of file before either contents heading \\(load result 10\\) \\(the library says: Error while loading report: 10\\): this is an item report: use 'rptlink item-doc' \\(or 'rptlink convert'\\)@NL@$")

# convert: reports of every kind at once, each into a folder of its own, with an index; what is
# not a report is named and skipped with exit 1 at the end.
rptlink_cli_case(convert_examples EXIT 0
  ARGS convert|${example_report}|project-report-contents.txt|project-report-contract.txt|-o|out|--items|${example_items}|-j|2
  COPY ${contents_report}|${contract_report}
  STDOUT "item-report.txt: item report, 21 items, 21 pages in out${S}item-report@NL@project-report-contents.txt: project report \\(table of contents\\), 21 items, 21 pages in out${S}project-report-contents@NL@.*@NL@3 reports, 3 converted, 0 failed or skipped; 6[0-9] items, 63 pages; [0-9.]+ s@NL@out${S}index.html@NL@$"
  FILE out/index.html REGEX "<h2>.*item-report.txt</h2>@NL@<p>item report</p>@NL@<p>Document: <a href=\"item-report/item-report.htm\">.*<td>1</td><td>E001 REFLUX PUMP #1 A</td><td><a href=\"item-report/pages/IT000001.htm\" target=\"view\">equipment design data</a>.*project-report-contract/project-report-contract.htm"
  ABSENT out/.rptlink)
rptlink_cli_case(convert_mixed EXIT 3 ARGS convert|${example_report}|${cli_examples}/plain.txt|${cli_examples}/item.htm|no-such.txt|-o|out|--json
  STDOUT "^\\{\"report\":\"[^\"]*item-report.txt\",\"kind\":\"item report\",\"result\":\"done\",\"message\":\"\",\"folder\":\"out${JS}item-report\",\"documents\":\\[\"out${JS}item-report${JS}item-report.htm\"\\],\"items\":2[01],\"pages\":21,\"index\":\"out${JS}index.html\",\"converted\":true,\"note\":\"\"\\}@NL@\\{[^@NL@]*\"kind\":\"not a report\",\"result\":\"skipped\",\"message\":\"'[^']*plain.txt' is neither an item report[^@NL@]*@NL@\\{[^@NL@]*\"kind\":\"document written by rptlink\",\"result\":\"skipped\"[^@NL@]*@NL@\\{\"report\":\"no-such.txt\",\"kind\":\"\",\"result\":\"failed\",\"message\":\"cannot open the report 'no-such.txt': No such file or directory\"[^@NL@]*@NL@$"
  FILE out/index.html REGEX "class=\"failed\">@NL@<h2>[^<]*plain.txt</h2>@NL@<p>not a report: skipped</p>@NL@<p class=\"why\">"
  ABSENT out/plain|out/item)
rptlink_cli_case(convert_stdin EXIT 0 ARGS convert|-|-o|out|-q STDIN ${example_report} STDOUT "^$" FILE out/standard-input/pages/IT000021.htm REGEX "</html>")

# Runs of several calls: a failed conversion over a good one, two at once, a user's own files
# beside the outputs, an output linked to an input, convert in parallel and alone; on POSIX, the
# copy of standard input in the temporary folder (TMPDIR) and a part file that cannot be made (a
# path of that length is refused otherwise on Windows).
set(cli_scenarios failed_over_good two_at_once own_files same_file_linked jobs_alike)
list(APPEND cli_scenarios report_item_list project_cut_short)
if(NOT WIN32)
  list(APPEND cli_scenarios standard_input part_file_refused)
endif()
foreach(step IN LISTS cli_scenarios)
  add_test(NAME cli.${step}
    COMMAND ${CMAKE_COMMAND} -DRPTLINK=$<TARGET_FILE:rptlink_cli> "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
            -DEXAMPLES=${PROJECT_SOURCE_DIR}/examples -DDATA=${cli_examples} -DWORK=${cli_work}/${step} -DSTEP=${step}
            -P ${CMAKE_CURRENT_LIST_DIR}/scenarios.cmake)
endforeach()

# A bash script of large conversions (reports made by the generator), passed when it prints
# its pass line and nothing holding "FAIL:".
function(rptlink_cli_script name script pass)
  add_test(NAME cli.${name}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/${script} $<TARGET_FILE:rptlink_cli> $<TARGET_FILE:rptlink-report-gen>
            ${cli_work}/${name})
  set_tests_properties(cli.${name} PROPERTIES TIMEOUT 300 PASS_REGULAR_EXPRESSION "${pass}" FAIL_REGULAR_EXPRESSION "FAIL:")
endfunction()

# Interrupts at several points of large conversions. POSIX only: signals, and a shell with job
# control to start and signal the runs.
if(NOT WIN32)
  rptlink_cli_script(interrupts interrupts.sh "left its folder clean")
endif()

# The command line's own words: a mistyped word named as typed with the closest one it takes, a
# count checked in words, a subcommand's option before it taken, standard input read once, a
# folder never written to standard output (all exit 2, one line, nothing made).
foreach(case
    "convrt|convrt|item-report.txt|unknown subcommand 'convrt': did you mean 'convert'\\? \\(see 'rptlink --help'\\)"
    "help_mistyped|help|sectoins|unknown subcommand 'sectoins': did you mean 'sections'\\?"
    "item_option|convert|item-report.txt|--item|items.csv|unknown option '--item' of 'rptlink convert': did you mean '--items'\\? \\(see 'rptlink convert --help'\\)"
    "jobs_zero|convert|item-report.txt|-j|0|convert: -j takes a whole number, at least 1, not '0' \\(see 'rptlink convert --help'\\)"
    "jobs_word|convert|item-report.txt|--jobs|abc|convert: -j takes a whole number, at least 1, not 'abc'"
    "option_without_its_subcommand|--json|'--json' is an option of 'rptlink convert': write it after the subcommand"
    "standard_input_twice|convert|-|-|-o|out|standard input can be read once: name '-' for one input only"
    "kind_standard_input_twice|kind|-|-|standard input can be read once"
    "convert_to_standard_output|convert|item-report.txt|-o|-|convert writes a folder, which cannot go to standard output: name a folder with -o"
    "item_pages_to_standard_output|item-pages|item-report.txt|-o|-|item-pages writes a folder, which cannot go to standard output"
    "item_list_on_standard_input|item-doc|item-report.txt|-o|doc.htm|--items|-|item-doc: --items names a file: standard input \\('-'\\) is taken for the report only"
    "output_empty|convert|item-report.txt|-o=|convert: -o is empty: name a folder \\(see 'rptlink convert --help'\\)"
    "output_empty_before_subcommand|--output=|convert|item-report.txt|convert: -o is empty: name a folder"
    "document_empty|item-doc|item-report.txt|--output=|item-doc: -o is empty: name a file, or '-' for standard output"
    "item_list_empty|item-doc|item-report.txt|-o|doc.htm|--items=|item-doc: --items is empty: name a file"
    "extract_one_word|extract|doc.htm|extract takes a document and a block name, or documents and --list \\(see 'rptlink extract --help'\\)")
  string(REPLACE "|" ";" fields "${case}")
  list(POP_FRONT fields name)
  list(POP_BACK fields message)
  list(JOIN fields "|" arguments)
  rptlink_cli_case(words_${name} EXIT 2 ARGS "${arguments}" STDIN ${example_report} STDERR "^rptlink: ${message}[^@NL@]*@NL@$"
    ABSENT out|-|doc.htm|=|item-report)
endforeach()

rptlink_cli_case(words_option_before_subcommand EXIT 0 ARGS --json|-o|out|convert|${example_report}|-q
  STDOUT "^\\{\"report\":\"[^\"]*item-report.txt\",\"kind\":\"item report\",\"result\":\"done\",[^@NL@]*\"folder\":\"out${JS}item-report\"[^@NL@]*@NL@$")
rptlink_cli_case(words_output_with_equals EXIT 0 ARGS item-pages|${example_report}|-o=pages|-q
  FILE pages/IT000021.htm REGEX "</html>" ABSENT =pages)
rptlink_cli_case(words_help EXIT 0 ARGS help
  STDOUT "^rptlink: linked HTML[^@NL@]*@NL@Usage: rptlink \\[OPTIONS\\] \\[SUBCOMMAND\\]@NL@.*  convert .*  help ")
rptlink_cli_case(words_help_of_a_subcommand EXIT 0 ARGS help|convert STDOUT "^Convert reports[^@NL@]*@NL@Usage: rptlink convert \\[OPTIONS\\] REPORT\\.\\.\\..*-j,--jobs")
rptlink_cli_case(words_version_after_subcommand EXIT 0 ARGS convert|--version STDOUT "^rptlink ${PROJECT_VERSION}@NL@$")

# "-" for the report of every subcommand that reads one.
rptlink_cli_case(words_sections_of_standard_input EXIT 0 ARGS sections|- STDIN ${contents_report}
  STDOUT "^-: project report \\(table of contents\\), 4 chapters, [0-9]+ topics@NL@  \"Introduction\"@NL@")
rptlink_cli_case(words_scan_of_standard_input EXIT 0 ARGS scan|sheets|- STDIN ${example_report}
  STDOUT "^item 1\tkind 1\tat 0\t.*@NL@20 sheets, ending at [0-9]+@NL@$")

# What a run says: -v names the final paths, never a staging folder; a listing into a file holds
# every document's names; a split that fails removes the output folders it made.
rptlink_cli_case(words_verbose_final_paths EXIT 0 ARGS convert|${example_report}|-o|out|-v|--items|${example_items}
  STDERR "^rptlink: made the folder 'out'@NL@rptlink: wrote 'out${S}item-report${S}item-report.htm'@NL@rptlink: wrote 21 pages in 'out${S}item-report${S}pages'@NL@rptlink: wrote 'out${S}index.html'@NL@")
rptlink_cli_case(words_lists_of_two_into_a_file EXIT 0
  ARGS extract|${cli_examples}/navigation.htm|${cli_examples}/navigation-markers-amid-tags.htm|--list|-o|lists.txt
  STDOUT "^$" FILE lists.txt REGEX "^[^@NL@]*navigation.htm: Project_Information@NL@.*navigation-markers-amid-tags.htm: [^@NL@]+@NL@$")
rptlink_cli_case(words_failed_split_leaves_no_folder EXIT 1 ARGS item-pages|${cli_examples}/plain.txt|-o|new/pages
  STDERR "no items found" ABSENT new)
rptlink_cli_case(words_failed_project_split_leaves_no_folder EXIT 1 ARGS project-pages|${cli_examples}/project-cut.txt|-o|pages
  STDERR "cannot split" ABSENT pages)

# The progress line on a terminal only counts up (script(1) makes the terminal).
find_program(RPTLINK_SCRIPT script)
if(NOT WIN32 AND RPTLINK_SCRIPT)
  rptlink_cli_script(progress_counts_up progress.sh "every count only grew")
endif()

# Outputs that are no files, leftovers of runs that ended, and names at the system's limits.
# not_files and the interrupts make devices and pipes in the test's own folder (POSIX only);
# under Wine a small program holds an output open while rptlink runs.
set(output_scenarios leftovers)
set(hold_argument "")
if(WIN32)
  add_executable(hold_file ${CMAKE_CURRENT_LIST_DIR}/hold_file.cpp)
  target_link_libraries(hold_file PRIVATE shell32)
  list(APPEND output_scenarios held_open)
  set(hold_argument -DHOLD=$<TARGET_FILE:hold_file>)
else()
  list(APPEND output_scenarios not_files names_at_the_limit)
endif()
foreach(step IN LISTS output_scenarios)
  add_test(NAME cli.${step}
    COMMAND ${CMAKE_COMMAND} -DRPTLINK=$<TARGET_FILE:rptlink_cli> "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
            -DEXAMPLES=${PROJECT_SOURCE_DIR}/examples -DDATA=${cli_examples} -DWORK=${cli_work}/${step} -DSTEP=${step}
            ${hold_argument} -P ${CMAKE_CURRENT_LIST_DIR}/scenarios.cmake)
endforeach()

# An output name as long as a name may be (the run's own files beside it are shortened); one
# longer, or a folder of such a name, fails at once with the system's reason.
if(NOT WIN32)
  string(REPEAT "n" 256 too_long)
  rptlink_cli_case(output_name_too_long EXIT 1 ARGS item-doc|${example_report}|-o|${too_long}
    STDERR "^rptlink: cannot write '${too_long}': File name too long@NL@$" ABSENT .rptlink)
  rptlink_cli_case(output_folder_name_too_long EXIT 1 ARGS wrap|${cli_examples}/plain.txt|-o|${too_long}/page.htm
    STDERR "^rptlink: cannot make the output folder '${too_long}': File name too long@NL@$")
endif()

# Windows' own names: NUL throws the output away; the other devices, with any extension and in
# any case, and characters no name may hold are refused before anything is written.
if(WIN32)
  rptlink_cli_case(item_doc_to_nul EXIT 0 ARGS item-doc|${example_report}|-o|NUL STDOUT "document written to NUL"
    ABSENT NUL|.rptlink)
  rptlink_cli_case(wrap_to_nul EXIT 0 ARGS wrap|${cli_examples}/plain.txt|-o|sub\\nul ABSENT sub/nul|sub/.rptlink)
  foreach(case
      "aux|AUX|'AUX' is the device AUX on Windows"
      "com1|COM1|'COM1' is the device COM1 on Windows"
      "lpt9_lower|lpt9|'lpt9' is the device LPT9 on Windows"
      "con_extension|con.htm|'con.htm' is the device CON on Windows"
      "nul_extension|NUL.htm|'NUL.htm' is the device NUL on Windows"
      "prn_folder|prn\\doc.htm|'prn' is the device PRN on Windows"
      "less_than|a<b.htm|'a<b.htm' holds '<', which Windows does not allow in a name"
      "question_mark|what?.htm|'what\\?.htm' holds '\\?', which Windows does not allow in a name"
      "trailing_dot|doc.|'doc.' ends in a dot, which Windows drops from a name"
      "trailing_space|sub \\doc.htm|'sub ' ends in a space, which Windows drops from a name")
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 output)
    list(GET fields 2 why)
    rptlink_cli_case(windows_name_${name} EXIT 2 ARGS wrap|${cli_examples}/plain.txt|-o|${output}
      STDERR "^rptlink: cannot write '[^@NL@]*': ${why}[^@NL@]*: name another output@NL@$" ABSENT .rptlink)
  endforeach()
  rptlink_cli_case(item_pages_into_nul EXIT 2 ARGS item-pages|${example_report}|-o|NUL
    STDERR "^rptlink: cannot write 'NUL': 'NUL' is the null device on Windows, not a folder: name another output@NL@$")
endif()
# Inputs of the wrong kind, told plainly: a template of another kind (named, with what is wanted),
# an item report for project-pages and a project report cut short, a page that rptlink wrote
# given as a report, extract on what is no navigation document, an empty report.
set(example_templates ${PROJECT_SOURCE_DIR}/examples)
foreach(case
    "item_doc_navigation_template|item-doc|${example_report}|-o|doc.htm|-t|${example_templates}/navigation-template.htm|navigation-template.htm' is a navigation template \\(it holds _H1_START_\\), not an item-report template, which holds a _TITLE_ line and the links table"
    "item_pages_navigation_template|item-pages|${example_report}|-o|pages|-t|${example_templates}/navigation-template.htm|navigation-template.htm' is a navigation template \\(it holds _H1_START_\\), not an item-page template, which holds the item's placeholders"
    "nav_item_report_template|nav|${contents_report}|-o|doc.htm|-t|${example_templates}/item-report-template.htm|item-report-template.htm' is an item-report template \\(it holds _LINKS_TABLE_START_\\), not a navigation template, which holds a _TITLE_ line, the tree"
    "nav_item_page_template|nav|${contents_report}|-o|doc.htm|-t|${example_templates}/item-page-template.htm|item-page-template.htm' is an item-page template \\(it holds _ITEM_PAGE_\\), not a navigation template"
    "project_pages_item_report_template|project-pages|${project_report}|-o|pages|-t|${example_templates}/item-report-template.htm|item-report-template.htm' is an item-report template \\(it holds _LINKS_TABLE_START_\\), not an item-page template"
    "item_pages_plain_template|item-pages|${example_report}|-o|pages|-t|${cli_examples}/plain.txt|plain.txt' is no item-page template: it holds none of the item's placeholders")
  string(REPLACE "|" ";" fields "${case}")
  list(POP_FRONT fields name)
  list(POP_BACK fields message)
  list(JOIN fields "|" arguments)
  rptlink_cli_case(${name} EXIT 1 ARGS "${arguments}" STDERR "^rptlink: the template '[^@NL@]*${message}[^@NL@]*@NL@$"
    ABSENT doc.htm|pages)
endforeach()
rptlink_cli_case(project_pages_of_an_item_report EXIT 1 ARGS project-pages|${example_report}|-o|.
  STDERR "^rptlink: '.*item-report.txt' is an item report, not a project report: use 'rptlink item-pages' \\(or 'rptlink convert'\\)@NL@$"
  ABSENT CP000001.htm)
rptlink_cli_case(item_pages_of_a_project_report_part EXIT 1 ARGS item-pages|${project_report}|-o|.
  STDERR "^rptlink: '.*project-report.txt' is a part of a project report \\(it holds the component design-data table\\), not an item report: use 'rptlink project-pages'@NL@$"
  ABSENT IT000001.htm)
rptlink_cli_case(nav_of_a_project_report_part EXIT 1 ARGS nav|project-report.txt|-o|doc.htm COPY ${project_report}
  STDERR "^rptlink: the project report 'project-report.txt' does not load: [^@NL@]*: it is a part of a project report without its contents: use 'rptlink project-pages'@NL@$"
  ABSENT doc.htm)
rptlink_cli_case(kind_of_a_project_report_part EXIT 0 ARGS kind|${project_report}
  STDOUT "project-report.txt: 9 no document marker on the first line: part of a project report \\(no contents heading\\), text in UTF-8@NL@$")
# A page that rptlink wrote (HTML from its first line on, no marker line) is no report.
rptlink_cli_case(kind_of_a_page EXIT 0 ARGS kind|${cli_examples}/item-page.htm
  STDOUT "item-page.htm: 9 no document marker on the first line: HTML, not a report@NL@$")
rptlink_cli_case(item_pages_of_a_page EXIT 1 ARGS item-pages|${cli_examples}/item-page.htm|-o|.
  STDERR "^rptlink: '.*item-page.htm' is a document written by rptlink, not a report@NL@$" ABSENT IT000001.htm)
# nav and sections refuse it before the load, which would leave its part file beside the page.
rptlink_cli_case(nav_of_a_page EXIT 1 ARGS nav|item-page.htm|-o|doc.htm COPY ${cli_examples}/item-page.htm
  STDERR "^rptlink: 'item-page.htm' is a document written by rptlink, not a report@NL@$" ABSENT doc.htm|item-page.1p)
rptlink_cli_case(sections_of_a_page EXIT 1 ARGS sections|-|item-page.htm COPY ${cli_examples}/item-page.htm
  STDIN ${cli_examples}/item-page.htm
  STDERR "^rptlink: standard input is a document written by rptlink, not a report@NL@rptlink: 'item-page.htm' is a document written by rptlink, not a report@NL@$"
  ABSENT item-page.1p)
rptlink_cli_case(convert_a_page EXIT 1 ARGS convert|${cli_examples}/item-page.htm|-o|out|--json
  STDOUT "^\\{[^@NL@]*\"kind\":\"document written by rptlink\",\"result\":\"skipped\"[^@NL@]*@NL@$" ABSENT out/item-page)
# extract on what is no navigation document, or one without blocks: said, exit 1.
rptlink_cli_case(extract_list_of_plain_text EXIT 1 ARGS extract|${cli_examples}/plain.txt|--list
  STDOUT "^$" STDERR "^rptlink: '.*plain.txt' is not a navigation document: its first line is not <! RUV FILE> and it holds no blocks [^@NL@]*@NL@$")
rptlink_cli_case(extract_block_of_an_item_document EXIT 1 ARGS extract|${cli_examples}/item.htm|Master
  STDOUT "^$" STDERR "^rptlink: '.*item.htm' is not a navigation document: [^@NL@]*@NL@$")
rptlink_cli_case(extract_list_without_blocks EXIT 1 ARGS extract|${cli_examples}/project.htm|--list
  STDOUT "^$" STDERR "^rptlink: the document '.*project.htm' holds no blocks@NL@$")
# An empty report gets the same answer from every command that reads a report, also on an empty
# standard input.
foreach(case "kind|kind" "item_doc|item-doc|@|-o|doc.htm" "item_pages|item-pages|@|-o|pages" "nav|nav|@|-o|doc.htm"
             "project_pages|project-pages|@|-o|pages" "sections|sections" "scan|scan|sheets" "convert|convert|@|-o|out")
  string(REPLACE "|" ";" fields "${case}")
  list(POP_FRONT fields name)
  list(JOIN fields "|" arguments)
  if(NOT arguments MATCHES "@")
    string(APPEND arguments "|@")
  endif()
  string(REPLACE "@" "${cli_examples}/empty.htm" from_file "${arguments}")
  rptlink_cli_case(${name}_of_an_empty_report EXIT 3 ARGS "${from_file}"
    STDERR "^rptlink: '[^']*empty.htm' is empty: it holds no report@NL@$" ABSENT doc.htm|pages|out/empty)
  string(REPLACE "@" "-" from_standard_input "${arguments}")
  rptlink_cli_case(${name}_of_an_empty_standard_input EXIT 3 ARGS "${from_standard_input}" STDIN ${cli_examples}/empty.htm
    STDERR "^rptlink: standard input is empty: it holds no report@NL@$" ABSENT doc.htm|pages|out/standard-input)
endforeach()
rptlink_cli_case(convert_a_project_report_part EXIT 1 ARGS convert|${project_report}|-o|out
  STDERR "^rptlink: '.*project-report.txt' is a part of a project report without its contents, [^@NL@]*: skipped@NL@$"
  ABSENT out/project-report)
# A report on standard input is named '-' in what is said of it, never by the copy the run keeps,
# and convert tells its kind as of a file.
foreach(case
    "nav|${example_report}|nav|-|-o|doc.htm|the project report '-' does not load: [^@NL@]*: this is an item report: use 'rptlink item-doc'"
    "project_pages|${example_report}|project-pages|-|-o|pages|'-' is an item report, not a project report: use 'rptlink item-pages'"
    "item_pages|${cli_examples}/plain.txt|item-pages|-|-o|pages|no items found in '-'")
  string(REPLACE "|" ";" fields "${case}")
  list(POP_FRONT fields name input)
  list(POP_BACK fields message)
  list(JOIN fields "|" arguments)
  rptlink_cli_case(standard_input_named_${name} EXIT 1 ARGS "${arguments}" STDIN ${input}
    STDERR "^rptlink: ${message}[^@NL@]*@NL@$" ABSENT doc.htm|pages)
endforeach()
rptlink_cli_case(convert_standard_input_not_a_report EXIT 1 ARGS convert|-|-o|out|--json STDIN ${cli_examples}/plain.txt
  STDOUT "^\\{\"report\":\"-\",\"kind\":\"not a report\",\"result\":\"skipped\",\"message\":\"'-' is neither an item report[^@NL@]*@NL@$")

# Text encodings: item lists as spreadsheets save them, a report in a code page, a user's
# template that declares another encoding; item lists that are none, empty, or name an item
# twice, told before anything is converted; a code page that is not known.
foreach(step item_lists kind own_template)
  add_test(NAME cli.encodings_${step}
    COMMAND ${CMAKE_COMMAND} -DRPTLINK=$<TARGET_FILE:rptlink_cli> "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
            -DEXAMPLES=${PROJECT_SOURCE_DIR}/examples -DDATA=${cli_examples} -DWORK=${cli_work}/encodings_${step}
            -DSTEP=${step} -P ${CMAKE_CURRENT_LIST_DIR}/encodings.cmake)
endforeach()
rptlink_cli_case(items_not_an_item_list EXIT 1 ARGS convert|${example_report}|-o|out|--items|${example_report}
  STDERR "^rptlink: '[^']*item-report.txt' is not an item list: its row [0-9]+ is not number,name but '[^@NL@]*@NL@$"
  ABSENT out)
rptlink_cli_case(items_binary EXIT 1 ARGS item-doc|${example_report}|-o|doc.htm|--items|${cli_examples}/text-with-a-zero-byte.txt
  STDERR "^rptlink: '[^']*text-with-a-zero-byte.txt' is not an item list: it holds a NUL byte at offset 11[^@NL@]*@NL@$"
  ABSENT doc.htm)
rptlink_cli_case(items_naming_an_item_twice EXIT 1 ARGS convert|${example_report}|-o|out|--items|${cli_examples}/item-lists/duplicate-numbers.csv
  STDERR "^rptlink: item list '[^']*duplicate-numbers.csv' rows 2 and 4 both hold item 1@NL@$" ABSENT out)
rptlink_cli_case(items_empty EXIT 0 ARGS convert|${example_report}|-o|out|-q|--items|${cli_examples}/item-lists/header-only.csv
  STDERR "^$" FILE out/index.html REGEX "item-report/pages/IT000021.htm")
rptlink_cli_case(items_empty_told EXIT 0 ARGS item-doc|${example_report}|-o|doc.htm|--items|${cli_examples}/item-lists/header-only.csv
  STDERR "^rptlink: warning: the item list '[^']*header-only.csv' holds no items: the links tables are empty@NL@")
rptlink_cli_case(items_semicolons_row_wrong EXIT 1 ARGS item-doc|${example_report}|-o|doc.htm|--items|${cli_examples}/item-lists/bad-semicolons.csv
  STDERR "^rptlink: item list '[^']*bad-semicolons.csv' row 3: expected number;name \\(read as UTF-8, semicolon-separated\\)@NL@$")
rptlink_cli_case(encoding_unknown EXIT 2 ARGS item-doc|${example_report}|-o|doc.htm|--encoding|klingon
  STDERR "^rptlink: item-doc: --encoding: unknown code page 'klingon': use windows-1250 to windows-1258[^@NL@]*@NL@$")

# convert over an archive: the walk, re-runs that convert only what changed, shards joined by
# 'rptlink index', and folders that are not rptlink's own left alone.
set(archive_steps walk incremental shards own_folders)
if(NOT WIN32)
  list(APPEND archive_steps killed)  # SIGKILL
endif()
foreach(step IN LISTS archive_steps)
  add_test(NAME cli.archive_${step}
    COMMAND ${CMAKE_COMMAND} -DRPTLINK=$<TARGET_FILE:rptlink_cli> "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
            -DEXAMPLES=${PROJECT_SOURCE_DIR}/examples -DWORK=${cli_work}/archive_${step} -DWINDOWS=${WIN32}
            -DSTEP=${step} -P ${CMAKE_CURRENT_LIST_DIR}/archive.cmake)
endforeach()

# Windows: every subcommand with its inputs and outputs in a table of paths (code page letters
# and beyond, spaces, dots, slashes, relative, drive-relative, \\?\, over 260 characters, UNC
# where served), the arguments handed over as UTF-16.
if(WIN32)
  add_executable(windows_paths ${CMAKE_CURRENT_LIST_DIR}/windows_paths.cpp)
  target_link_options(windows_paths PRIVATE -municode)
  target_link_libraries(windows_paths PRIVATE rptlink_warnings)
  add_test(NAME cli.windows_paths
    COMMAND windows_paths $<TARGET_FILE:rptlink_cli> ${PROJECT_SOURCE_DIR}/examples ${cli_work}/windows_paths)
  set_tests_properties(cli.windows_paths PROPERTIES TIMEOUT 600)
  # Paths over 260 characters: every subcommand, with its folders listed and removed at that length.
  add_test(NAME cli.windows_long_paths
    COMMAND windows_paths $<TARGET_FILE:rptlink_cli> ${PROJECT_SOURCE_DIR}/examples ${cli_work}/windows_long_paths long)
  set_tests_properties(cli.windows_long_paths PROPERTIES TIMEOUT 600)

  # The jobs' child processes: -j 4 runs several at once, they end with a parent ended hard, and
  # Ctrl-C ends convert, item-doc, item-pages and nav cleanly with 130. Wine delivers console
  # events only to programs on a terminal's console, so the run goes under script(1).
  find_program(RPTLINK_SCRIPT script)
  add_executable(windows_interrupts ${CMAKE_CURRENT_LIST_DIR}/windows_interrupts.cpp)
  target_link_options(windows_interrupts PRIVATE -municode)
  target_link_libraries(windows_interrupts PRIVATE rptlink_warnings)
  if(RPTLINK_SCRIPT)
    set(interrupts_work ${cli_work}/windows_interrupts)
    add_test(NAME cli.windows_interrupts
      COMMAND bash -c "rm -rf ${interrupts_work} && mkdir -p ${interrupts_work} && ${RPTLINK_SCRIPT} -qec '${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:windows_interrupts> $<TARGET_FILE:rptlink_cli> $<TARGET_FILE:rptlink-report-gen> ${interrupts_work}/run ${interrupts_work}/report.txt' /dev/null >/dev/null; status=$?; cat ${interrupts_work}/report.txt; exit $status")
    set_tests_properties(cli.windows_interrupts PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)
  endif()
endif()

# A host that hands the DLL narrow paths in its code page: the ANSI code page (no manifest) and
# UTF-8 (rptlink.exe's manifest), in folders that ASCII cannot name.
if(WIN32)
  foreach(variant ansi utf8)
    add_executable(narrow_host_${variant} ${CMAKE_CURRENT_LIST_DIR}/narrow_host.c)
    target_link_options(narrow_host_${variant} PRIVATE -municode)
    target_link_libraries(narrow_host_${variant} PRIVATE rptlink Vrlista rptlink_warnings)
    add_test(NAME cli.narrow_host_${variant}
      COMMAND narrow_host_${variant} ${PROJECT_SOURCE_DIR}/examples ${cli_work}/narrow_host_${variant})
    set_tests_properties(cli.narrow_host_${variant} PROPERTIES FIXTURES_REQUIRED narrow_host_${variant}_clean)
    add_test(NAME cli.narrow_host_${variant}_clean
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${cli_work}/narrow_host_${variant})
    set_tests_properties(cli.narrow_host_${variant}_clean PROPERTIES FIXTURES_SETUP narrow_host_${variant}_clean)
  endforeach()
  target_sources(narrow_host_utf8 PRIVATE ${PROJECT_SOURCE_DIR}/cli/rptlink.rc)
  target_include_directories(narrow_host_utf8 PRIVATE ${PROJECT_SOURCE_DIR}/cli)
endif()
