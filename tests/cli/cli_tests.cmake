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
rptlink_cli_case(unknown_subcommand EXIT 2 ARGS frobnicate STDERR "^rptlink: unknown subcommand or option 'frobnicate' \\(see 'rptlink --help'\\)@NL@$")
rptlink_cli_case(unknown_option EXIT 2 ARGS item-doc|--frob
  STDERR "^rptlink: unknown option '--frob' of 'rptlink item-doc' \\(see 'rptlink item-doc --help'\\)@NL@$")
rptlink_cli_case(missing_argument EXIT 2 ARGS sections STDERR "^rptlink: sections: REPORT is required" STDERR_LINES 1)
rptlink_cli_case(wrap_without_output EXIT 2 ARGS wrap|${cli_examples}/plain.txt STDERR "output" STDERR_LINES 1)
rptlink_cli_case(scan_unknown_target EXIT 2 ARGS scan|pages|${example_report} STDERR "pages" STDERR_LINES 1)
rptlink_cli_case(generated_man_page EXIT 0 ARGS --generate|man STDOUT "^\\.TH RPTLINK 1.*\\.SS convert.*\\\\-j, \\\\-\\\\-jobs.*\\.SH EXIT STATUS")
rptlink_cli_case(generated_bash_completion EXIT 0 ARGS --generate|bash
  STDOUT "compgen -W \"convert kind .*convert\\) words=\"[^\"]*--jobs[^\"]*\".*complete -o filenames -F _rptlink rptlink")

# kind: several files, standard input; a report's own kind told from its text.
rptlink_cli_case(kind_of_each EXIT 0
  ARGS kind|${cli_examples}/project.htm|${cli_examples}/item.htm|${cli_examples}/plain.txt|${example_report}|${contract_report}
  STDOUT "project.htm: 2 [^@NL@]*@NL@[^@NL@]*item.htm: 1 [^@NL@]*@NL@[^@NL@]*plain.txt: 9 no document marker on the first line@NL@[^@NL@]*item-report.txt: 9 [^@NL@]*: item report@NL@[^@NL@]*contract.txt: 9 [^@NL@]*: project report \\(contract structure\\)@NL@$")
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
rptlink_cli_case(item_pages_output_is_a_file EXIT 1 ARGS item-pages|${example_report}|-o|plain.txt/pages COPY ${cli_examples}/plain.txt
  STDERR "^rptlink: the output folder 'plain.txt/pages' cannot be made: 'plain.txt' exists and is not a folder@NL@$")

# Page splits over the shipped example report and a small project report: a design data page
# continued on the next page, a component data sheet, an area bulk page, the component
# design-data table and the detailed bulk listing.
rptlink_cli_case(item_pages_example EXIT 0 ARGS item-pages|${example_report}|-o|pages|--items|${example_items}
  STDOUT "^1\t1\tIT000001.htm\t119,227@NL@.*@NL@21 items, 21 pages written in pages@NL@$"
  FILE pages/IT000001.htm REGEX "<title>Item 1 E001 REFLUX PUMP #1 A</title>" ABSENT pages/.rptlink)
rptlink_cli_case(item_pages_own_template EXIT 0
  ARGS item-pages|${example_report}|-o|.|-t|${cli_examples}/template.htm
  STDOUT "21 items, 21 pages written" FILE IT000001.htm REGEX "^page of 1 \\(\\) caption Equipment Design Data@NL@")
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
  STDOUT "^101\t1\tCP000001.htm\t2,000@NL@102\t2\tCP000002.htm\t41,200 / 310@NL@.*@NL@105\t0\tCP000006.htm\t3,900 / 24@NL@6 items, 6 pages written in .@NL@$"
  FILE CP000001.htm REGEX "^<! RUV FILE>@NL@<!DOCTYPE html>@NL@.*DESCRIPTION[^@NL@]*@NL@ @NL@ D E S I G N.*DESIGN PRESSURE")
rptlink_cli_case(project_pages_own_template EXIT 0 ARGS project-pages|${project_report}|-o|.|-t|${cli_examples}/template.htm
  STDOUT "6 items, 6 pages written" FILE CP000003.htm REGEX "^<! RUV FILE>@NL@page of 103 \\(\\) caption Area Bulks Report@NL@$")
rptlink_cli_case(project_pages_cut_report EXIT 1 ARGS project-pages|${cli_examples}/project-cut.txt|-o|.
  STDERR "^rptlink: cannot split '.*project-cut.txt' into pages in '.' \\(the library says: Error in Get_ItemPage_and_comp2\\)@NL@$")
rptlink_cli_case(project_pages_example EXIT 0 ARGS project-pages|${contents_report}|-o|.|--items|${example_items}
  STDOUT "^5\t3\tCP000001.htm\t48,062@NL@.*@NL@3\t2\tCP000007.htm\t73,236 / 334@NL@.*@NL@10\t1\tCP000012.htm\t@NL@.*@NL@21 items, 21 pages written in .@NL@$"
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
  FILE out/index.html REGEX "<h2>.*item-report.txt</h2>@NL@<p>item report</p>@NL@<p>Document: <a href=\"item-report/item-report.htm\">.*<td>1</td><td>E001 REFLUX PUMP #1 A</td><td><a class=\"page\" href=\"item-report/pages/IT000001.htm\" target=\"view\" [^>]*>equipment design data</a>.*project-report-contract/project-report-contract.htm"
  ABSENT out/.rptlink)
rptlink_cli_case(convert_mixed EXIT 3 ARGS convert|${example_report}|${cli_examples}/plain.txt|${cli_examples}/item.htm|no-such.txt|-o|out|--json
  STDOUT "^\\{\"report\":\"[^\"]*item-report.txt\",\"kind\":\"item report\",\"result\":\"done\",\"message\":\"\",\"folder\":\"out${JS}item-report\",\"documents\":\\[\"out${JS}item-report${JS}item-report.htm\"\\],\"items\":2[01],\"pages\":21,\"index\":\"out${JS}index.html\"\\}@NL@\\{[^@NL@]*\"kind\":\"not a report\",\"result\":\"skipped\",\"message\":\"'[^']*plain.txt' is neither an item report[^@NL@]*@NL@\\{[^@NL@]*\"kind\":\"document written by rptlink\",\"result\":\"skipped\"[^@NL@]*@NL@\\{\"report\":\"no-such.txt\",\"kind\":\"\",\"result\":\"failed\",\"message\":\"cannot open the report 'no-such.txt': No such file or directory\"[^@NL@]*@NL@$"
  FILE out/index.html REGEX "class=\"failed\">@NL@<h2>[^<]*plain.txt</h2>@NL@<p>not a report: skipped</p>@NL@<p class=\"why\">"
  ABSENT out/plain|out/item)
rptlink_cli_case(convert_stdin EXIT 0 ARGS convert|-|-o|out|-q STDIN ${example_report} STDOUT "^$" FILE out/standard-input/pages/IT000021.htm REGEX "</html>")

# Runs of several calls: a failed conversion over a good one, two at once, a user's own files
# beside the outputs, an output linked to an input, convert in parallel and alone; on POSIX, the
# copy of standard input in the temporary folder (TMPDIR) and a part file that cannot be made (a
# path of that length is refused otherwise on Windows).
set(cli_scenarios failed_over_good two_at_once own_files same_file_linked jobs_alike)
if(NOT WIN32)
  list(APPEND cli_scenarios standard_input part_file_refused)
endif()
foreach(step IN LISTS cli_scenarios)
  add_test(NAME cli.${step}
    COMMAND ${CMAKE_COMMAND} -DRPTLINK=$<TARGET_FILE:rptlink_cli> "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
            -DEXAMPLES=${PROJECT_SOURCE_DIR}/examples -DDATA=${cli_examples} -DWORK=${cli_work}/${step} -DSTEP=${step}
            -P ${CMAKE_CURRENT_LIST_DIR}/scenarios.cmake)
endforeach()

# Interrupts at several points of large conversions. POSIX only: signals, and a shell with job
# control to start and signal the runs.
if(NOT WIN32)
  add_test(NAME cli.interrupts
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/interrupts.sh $<TARGET_FILE:rptlink_cli> $<TARGET_FILE:rptlink-report-gen>
            ${cli_work}/interrupts)
  set_tests_properties(cli.interrupts PROPERTIES TIMEOUT 300 PASS_REGULAR_EXPRESSION "left its folder clean"
                       FAIL_REGULAR_EXPRESSION "FAIL:")
endif()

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
  # Paths over 260 characters: the library's conversions there do not end yet (they loop on a
  # name of their own that the system refuses); the case waits for that to be mended.
  add_test(NAME cli.windows_long_paths
    COMMAND windows_paths $<TARGET_FILE:rptlink_cli> ${PROJECT_SOURCE_DIR}/examples ${cli_work}/windows_long_paths long)
  set_tests_properties(cli.windows_long_paths PROPERTIES TIMEOUT 600 DISABLED TRUE)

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
