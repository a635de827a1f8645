# Loading the library runs nothing of its own: no object's static initialiser builds a table or
# asks for memory. What an object's initialisers refer to is the relocations of its start-up
# section; the one thing allowed there is registering the destructor of a share of the library's
# process-wide state (each is constant-initialised; registering its destructor allocates
# nothing). A table built at load shows up as a call of operator new, of a constructor or
# destructor of the standard library, or a reference to the object's own data.
#   cmake -DOBJDUMP=<objdump> -DOBJECTS=<file naming the library's objects> -P check_static_initialisers.cmake
cmake_minimum_required(VERSION 3.25)

set(allowed "^(__cxa_atexit|__dso_handle|_ZGVN7rptlink[0-9]+[a-z_]+E|_ZN7rptlink[0-9]+[a-z_]+E|_ZN7rptlink[0-9]+[a-z_]+D[12]Ev)$")

file(STRINGS "${OBJECTS}" objects)
set(found "")
foreach(object IN LISTS objects)
  execute_process(COMMAND ${OBJDUMP} -r -j .text.startup ${object}
                  OUTPUT_VARIABLE relocations ERROR_QUIET RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    continue()  # no start-up section: no initialiser at all
  endif()
  string(REPLACE "\n" ";" lines "${relocations}")
  foreach(line IN LISTS lines)
    # "OFFSET TYPE SYMBOL[+-ADDEND]"
    if(NOT line MATCHES "^[0-9a-f]+ +R_[A-Z0-9_]+ +([^ ]+)$")
      continue()
    endif()
    string(REGEX REPLACE "[-+]0x[0-9a-f]+$" "" symbol "${CMAKE_MATCH_1}")
    if(NOT symbol MATCHES "${allowed}")
      get_filename_component(name "${object}" NAME)
      string(APPEND found "\n  ${name}: ${symbol}")
    endif()
  endforeach()
endforeach()

if(found)
  message(FATAL_ERROR "static initialisers that do more than register the state's destructors:${found}")
endif()
list(LENGTH objects count)
message(STATUS "the initialisers of ${count} objects register destructors of the state at most")
