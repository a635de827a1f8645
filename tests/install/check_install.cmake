# Installs the build tree into a fresh prefix, then builds and runs a tiny host against it,
# once through the CMake package and once through pkg-config.
#   cmake -DBUILD_DIR=<build> -DWORK=<dir> -DSOURCE=<consumer dir> -DGENERATOR=<gen> -P check_install.cmake
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)

include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(expected include/rptlink/rptlink.h lib/pkgconfig/rptlink.pc lib/cmake/rptlink/rptlinkConfig.cmake bin/rptlink)
  if(NOT EXISTS ${prefix}/${expected})
    message(FATAL_ERROR "${expected} was not installed")
  endif()
endforeach()
foreach(library rptlink Vrlista Vrutil vrbsob)
  file(GLOB versioned ${prefix}/lib/lib${library}.so.*.*.*)
  if(NOT versioned OR NOT EXISTS ${prefix}/lib/lib${library}.so.0)
    message(FATAL_ERROR "lib${library} is not installed with its version and SONAME link")
  endif()
endforeach()

run(${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/consumer -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_BUILD_RPATH=${prefix}/lib)
run(${CMAKE_COMMAND} --build ${WORK}/consumer)
run(${WORK}/consumer/consumer ${WORK}/cmake-page.htm)
if(NOT last_output MATCHES "consumer ok")
  message(FATAL_ERROR "the CMake-built host did not run")
endif()

find_program(PKG_CONFIG pkg-config)
find_program(CC_PROGRAM cc)
if(PKG_CONFIG AND CC_PROGRAM)
  set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
  run(${PKG_CONFIG} --cflags --libs rptlink)
  string(STRIP "${last_output}" flags)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  run(${CC_PROGRAM} ${SOURCE}/consumer.c -o ${WORK}/pc-consumer ${flags} -Wl,-rpath,${prefix}/lib)
  run(${WORK}/pc-consumer ${WORK}/pc-page.htm)
endif()
