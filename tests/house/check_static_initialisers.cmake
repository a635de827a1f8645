# Loading the library runs nothing of its own: no object of it has a static initialiser (the
# compilers name them _GLOBAL__sub_I_<file>, clang's pieces of them __cxx_global_var_init). Its
# tables are constant, and its state is made on first use (frame/process_wide.h).
#   cmake -DNM=<nm> -DOBJECTS=<file naming the library's objects> -P check_static_initialisers.cmake
cmake_minimum_required(VERSION 3.25)

file(STRINGS "${OBJECTS}" objects)
set(found "")
foreach(object IN LISTS objects)
  execute_process(COMMAND ${NM} ${object} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} cannot read ${object}")
  endif()
  string(REGEX MATCHALL "[^ \n]*(_GLOBAL__sub_I_|__cxx_global_var_init)[^ \n]*" initialisers "${symbols}")
  foreach(initialiser IN LISTS initialisers)
    get_filename_component(name "${object}" NAME)
    string(APPEND found "\n  ${name}: ${initialiser}")
  endforeach()
endforeach()

if(found)
  message(FATAL_ERROR "objects of the library with a static initialiser:${found}")
endif()
list(LENGTH objects count)
message(STATUS "none of the library's ${count} objects has a static initialiser")
