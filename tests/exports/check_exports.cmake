# Compares the export table of the built library with the library's complete list of exports:
#   cmake -DFORMAT=pe|elf -DTOOL=<objdump for pe, nm for elf> -DLIBRARY=<file> -P check_exports.cmake
# The table must be exactly the list: every name of it, under its right name, and nothing else.
cmake_minimum_required(VERSION 3.25)

# name | name in the Windows DLL | name in the ELF library ("" = the name itself)
set(exports
  "get_item_name||"
  "change_space_to_uscore||"
  "is_ruv_file||"
  "get_qor_report_file_type||"
  "ruv_extract_create_htm_file||"
  "Get_ItemPage_and_Direct_many||"
  "ruxext_free_item_page||"
  "rux_seperate_item_maxi||"
  "Get_Item_Bulks||"
  "bulks_adjust_initial_header||"
  "is_valid_item_bulk||"
  "get_ruv_code||"
  "RUX_Create_indiv_files||"
  "rux_to_html||"
  "ruxhtml_get_templates||"
  # C++ linkage, int (char *, char *, char *, void *): the host compiler's name on Windows, the
  # Itanium name on Linux; never the plain name.
  "rux_to_html_old|?rux_to_html_old@@YAHPEAD00PEAX@Z|_Z15rux_to_html_oldPcS_S_Pv"
  "RUX_Create_HTML_ItemPage||"
  "RUX_Create_HTML_Bulks||"
  "RUVGetNextItemPageAndComp||"
  "get_comp_num||"
  "RUV_create_indiv_files||"
  "sp_link_splitter_htm||"
  "list2_to_html||"
  "sphtml_extract_URL||"
  "sphtml_url_free_buffer||"
)

if(FORMAT STREQUAL "pe")
  include(${CMAKE_CURRENT_LIST_DIR}/pe_exports.cmake)
  pe_export_names(${TOOL} ${LIBRARY} rows)
  set(platform_field 1)
elseif(FORMAT STREQUAL "elf")
  execute_process(COMMAND ${TOOL} -D --defined-only ${LIBRARY} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TOOL} -D --defined-only ${LIBRARY} failed")
  endif()
  string(REGEX MATCHALL "(^|\n)[0-9a-fA-F]* *[A-Za-z] [^\n]+" rows "${dump}")
  list(TRANSFORM rows REPLACE "^\n?[0-9a-fA-F]* *[A-Za-z] " "")
  set(platform_field 2)
else()
  message(FATAL_ERROR "FORMAT must be pe or elf")
endif()
set(exported "")
foreach(row IN LISTS rows)
  string(STRIP "${row}" row)
  list(APPEND exported "${row}")
endforeach()

set(problems "")
set(expected_names "")
list(LENGTH exports count)
if(NOT count EQUAL 25)
  string(APPEND problems "the list holds ${count} exports, the library has 25\n")
endif()
foreach(entry IN LISTS exports)
  string(REPLACE "|" ";" fields "${entry}")
  list(APPEND fields "" "")
  list(GET fields 0 name)
  list(GET fields ${platform_field} expected)
  if(expected STREQUAL "")
    set(expected ${name})
  endif()
  list(APPEND expected_names "${expected}")
  if(NOT expected IN_LIST exported)
    string(APPEND problems "missing: ${expected}\n")
  endif()
  # Known under another form: the plain name of a decorated export, or the other platform's.
  foreach(other_field 0 1 2)
    list(GET fields ${other_field} other)
    if(NOT other STREQUAL "" AND NOT other STREQUAL expected AND other IN_LIST exported)
      string(APPEND problems "${name} is exported as ${other}, not as ${expected}\n")
    endif()
  endforeach()
endforeach()
foreach(name IN LISTS exported)
  if(NOT name IN_LIST expected_names)
    string(APPEND problems "not an export of the library: ${name}\n")
  endif()
endforeach()
if(exported STREQUAL "")
  string(APPEND problems "${LIBRARY} exports nothing\n")
endif()

if(problems)
  list(JOIN exported "\n  " shown)
  message(FATAL_ERROR "${problems}--- exported by ${LIBRARY}:\n  ${shown}")
endif()
list(LENGTH exported found)
message(STATUS "${found} exports, each under its right name")
