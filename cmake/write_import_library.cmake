# cmake -DLINKER_DEF=<def the linker wrote> -DDLL=<dll file name> -DDEF=<host .def> -DLIB=<.lib>
#       -DDLLTOOL=<llvm-dlltool> -P write_import_library.cmake
# Turns the module-definition file that the linker wrote for a DLL (--output-def: ordinals,
# internal names, a base address) into the one a host's linker reads, naming each export as the
# DLL exports it, and makes the import library from it with llvm-dlltool.
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${LINKER_DEF} lines)
set(exports "")
set(in_exports FALSE)
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^;")
    continue()
  elseif(line MATCHES "^EXPORTS$")
    set(in_exports TRUE)
    continue()
  elseif(NOT in_exports OR line MATCHES "^(LIBRARY|NAME|SECTIONS|STACKSIZE|HEAPSIZE|VERSION)( |$)")
    continue()
  endif()
  # name [= internal name] [@ordinal] [NONAME] [DATA]; the name may be quoted.
  if(NOT line MATCHES "^(\"[^\"]+\"|[^ \t=]+)(.*)$")
    message(FATAL_ERROR "${LINKER_DEF}: cannot read the export line '${line}'")
  endif()
  set(name "${CMAKE_MATCH_1}")
  set(rest "${CMAKE_MATCH_2}")
  string(REGEX REPLACE "^\"(.*)\"$" "\\1" name "${name}")
  if(rest MATCHES "(^|[ \t])NONAME([ \t]|$)")
    message(FATAL_ERROR "${LINKER_DEF}: ${name} is exported by ordinal only")
  endif()
  # Decorated C++ names (?name@@...) are quoted; plain C names stand as they are.
  if(name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    set(entry "${name}")
  else()
    set(entry "\"${name}\"")
  endif()
  if(rest MATCHES "(^|[ \t])DATA([ \t]|$)")
    string(APPEND entry " DATA")
  endif()
  list(APPEND exports "${entry}")
endforeach()
if(NOT exports)
  message(FATAL_ERROR "${LINKER_DEF} names no exports")
endif()

list(JOIN exports "\n  " listed)
file(WRITE ${DEF} "LIBRARY \"${DLL}\"\nEXPORTS\n  ${listed}\n")

execute_process(COMMAND ${DLLTOOL} -m i386:x86-64 -d ${DEF} -D ${DLL} -l ${LIB}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${DLLTOOL} failed for ${DEF}:\n${output}${errors}")
endif()
