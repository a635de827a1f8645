# The item report document beyond the test program: its databases, the command-line host's
# item-doc, the example document in a real browser, and hosts with another C run-time.
# The links table's tests make display-name databases of their own.
target_link_libraries(document_common_tests PRIVATE SQLite::SQLite3)

# Windows: a host built against the Universal C run-time, whose streams the library must read and
# write with that run-time's functions, found from the host's imports. The cross compiler's driver
# links every program with its C run-time library, libmsvcrt.a; the host's link finds the
# Universal C run-time's library under that name first, in a directory of its own.
if(WIN32 AND CMAKE_C_COMPILER_ID STREQUAL "GNU")
  execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=libucrt.a OUTPUT_VARIABLE ucrt_library
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(IS_ABSOLUTE "${ucrt_library}" AND EXISTS "${ucrt_library}")
    set(ucrt_library_dir ${CMAKE_CURRENT_BINARY_DIR}/ucrt-as-default-runtime)
    file(MAKE_DIRECTORY ${ucrt_library_dir})
    file(COPY_FILE ${ucrt_library} ${ucrt_library_dir}/libmsvcrt.a ONLY_IF_DIFFERENT)
    add_executable(ucrt_host ${CMAKE_CURRENT_LIST_DIR}/helpers/ucrt_host.c)
    target_compile_definitions(ucrt_host PRIVATE _UCRT __MSVCRT_VERSION__=0xE00)
    target_link_directories(ucrt_host BEFORE PRIVATE ${ucrt_library_dir})
    target_link_libraries(ucrt_host PRIVATE rptlink Vrlista rptlink_warnings)
    set(ucrt_work ${CMAKE_BINARY_DIR}/test-tmp/ucrt-host)
    file(MAKE_DIRECTORY ${ucrt_work})
    add_test(NAME item_document.ucrt_host_streams COMMAND ucrt_host ${ucrt_work})
    set_tests_properties(item_document.ucrt_host_streams PROPERTIES ENVIRONMENT "RPTLINK_HOST_CRT=")
  else()
    message(WARNING "The cross toolchain cannot link a host against the Universal C run-time; "
                    "its stream test is left out")
  endif()
endif()

# The example's display names in a database, made once for the cases that attach it.
add_executable(rptlink-make-database ${CMAKE_CURRENT_LIST_DIR}/helpers/make_database.cpp)
target_link_libraries(rptlink-make-database PRIVATE SQLite::SQLite3 rptlink_warnings)
set(display_names_db ${CMAKE_BINARY_DIR}/test-tmp/display-names.db)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-tmp)  # the database is made before any test makes it
add_test(NAME item_document.display_names_database
  COMMAND rptlink-make-database ${PROJECT_SOURCE_DIR}/examples/display-names.sql ${display_names_db})
set_tests_properties(item_document.display_names_database PROPERTIES FIXTURES_SETUP display_names)

# The command-line host's item-doc.
set(example_report ${PROJECT_SOURCE_DIR}/examples/item-report.txt)
set(example_items ${PROJECT_SOURCE_DIR}/examples/items.csv)
rptlink_cli_case(item_doc_help EXIT 0 ARGS item-doc|--help STDOUT "--object-db.*--legacy")
rptlink_cli_case(item_doc_example EXIT 0 ARGS item-doc|${example_report}|-o|new/doc.htm|--items|${example_items}
  STDOUT "^13 items with design data, 8 items with summary blocks, 16 items with detailed bulks@NL@document written to new/doc.htm@NL@$"
  FILE new/doc.htm REGEX "^<! RUX FILE>[^@NL@]*@NL@<!DOCTYPE html>.*<title>[^<]*item-report.txt - item report</title>.*<a href=\"#_DD_E001_+REFLUX_PUMP_\\$1_A\">Equipment Design Data</a>"
  ABSENT new/.rptlink|new/ruxleaf.rrr)
rptlink_cli_case(item_doc_to_standard_output EXIT 0 ARGS item-doc|-|-o|-|--items|${example_items} STDIN ${example_report}
  STDOUT "^<! RUX FILE>.*</html>" STDERR "^rptlink: 13 items with design data, 8 items with summary blocks, 16 items with detailed bulks@NL@$")
rptlink_cli_case(item_doc_without_item_list EXIT 0 ARGS item-doc|${example_report}|-o|doc.htm
  STDERR "^rptlink: no item list given: took 20 items from '[^']*item-report.txt' \\(name a list with --items\\)@NL@$"
  FILE doc.htm REGEX "<TH scope=\"row\">COOLER, AIR FIN #2</TH>.*<a href=\"#_DD_E019_+COOLER,_AIR_FIN_\\$2\">")
rptlink_cli_case(item_doc_display_names EXIT 0
  ARGS item-doc|${example_report}|-o|doc.htm|--items|${example_items}|--object-db|${display_names_db}
  FILE doc.htm REGEX "<TH scope=\"row\">Reflux pump #1 A</TH>")
set_tests_properties(cli.item_doc_display_names PROPERTIES FIXTURES_REQUIRED display_names)
# An item that the database has no display name for (item 2, renamed in the list) still shows its
# whole name; the others keep the names that the database knows them by.
rptlink_cli_case(item_doc_display_names_but_one EXIT 0
  ARGS item-doc|${example_report}|-o|doc.htm|--items|${PROJECT_SOURCE_DIR}/tests/cli/data/items-one-renamed.csv|--object-db|${display_names_db}
  FILE doc.htm REGEX "<TH scope=\"row\">PREHEATER OF THE FEED</TH>.*<TH scope=\"row\">Reflux pump #1 A</TH>.*id=\"_DD_E001_REFLUX_PUMP_\\$1_A\">.*id=\"_DD_E002_+PREHEATER_OF_THE_FEED\">")
set_tests_properties(cli.item_doc_display_names_but_one PROPERTIES FIXTURES_REQUIRED display_names)
rptlink_cli_case(item_doc_legacy EXIT 0
  ARGS item-doc|${example_report}|-o|doc.htm|--items|${example_items}|--legacy|-t|${PROJECT_SOURCE_DIR}/tests/cli/data/legacy-template.htm
  STDOUT "^14 items with item pages, 16 items with bulk blocks@NL@" FILE doc.htm REGEX "^<!DOCTYPE html>.*<title>[^<]*item-report.txt - earlier item report</title>.*id=\"ITEM1\".*id=\"BULK1\"")
rptlink_cli_case(item_doc_legacy_built_in_template EXIT 2 ARGS item-doc|${example_report}|-o|doc.htm|--legacy
  STDERR "^rptlink: --legacy needs a template written for the earlier conversion: name it with -t " ABSENT doc.htm)
rptlink_cli_case(item_doc_legacy_with_database EXIT 2 ARGS item-doc|${example_report}|-o|doc.htm|--legacy|--object-db|x.db
  STDERR "excludes" STDERR_LINES 1)
rptlink_cli_case(item_doc_not_a_database EXIT 1 ARGS item-doc|${example_report}|-o|doc.htm|--object-db|${example_items}
  STDERR "^rptlink: the object database '.*items.csv' is not an SQLite file with the table object_attributes@NL@$" ABSENT doc.htm)
rptlink_cli_case(item_doc_of_a_project_report EXIT 1 ARGS item-doc|${PROJECT_SOURCE_DIR}/examples/project-report-contract.txt|-o|doc.htm
  STDERR "is a project report, not an item report: use 'rptlink nav' \\(or 'rptlink convert'\\)@NL@$" ABSENT doc.htm)

# The example document in a real browser: every in-page link of its links table leads to an
# anchor of the parsed page. Needs Debian's chromium.
if(NOT CMAKE_CROSSCOMPILING)
  find_program(RPTLINK_CHROMIUM NAMES chromium chromium-browser)
  add_test(NAME item_document.browser_links
    COMMAND ${CMAKE_COMMAND} -DCOMMAND=$<TARGET_FILE:rptlink_cli> -DCHROMIUM=${RPTLINK_CHROMIUM}
            -DREPORT=${example_report} -DITEMS=${example_items} -DDATABASE=${display_names_db}
            -DWORKDIR=${CMAKE_BINARY_DIR}/test-tmp/browser -P ${CMAKE_CURRENT_LIST_DIR}/browser_links.cmake)
  set_tests_properties(item_document.browser_links PROPERTIES FIXTURES_REQUIRED display_names TIMEOUT 180)
endif()
