# Installs this build into a scratch prefix and builds a tiny host against it.
if(NOT CMAKE_CROSSCOMPILING AND NOT RPTLINK_SANITIZE)
  add_test(NAME install.consumer_builds_against_installed_tree
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DWORK=${CMAKE_BINARY_DIR}/test-tmp/install
            -DSOURCE=${CMAKE_CURRENT_LIST_DIR}/consumer "-DGENERATOR=${CMAKE_GENERATOR}"
            -P ${CMAKE_CURRENT_LIST_DIR}/check_install.cmake)
endif()
