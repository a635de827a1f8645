# Installs this build into a scratch prefix and builds a tiny host against it.
if(NOT CMAKE_CROSSCOMPILING AND NOT RPTLINK_SANITIZE)
  add_test(NAME install.consumer_builds_against_installed_tree
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DWORK=${CMAKE_BINARY_DIR}/test-tmp/install
            -DSOURCE=${CMAKE_CURRENT_LIST_DIR}/consumer "-DGENERATOR=${CMAKE_GENERATOR}"
            -P ${CMAKE_CURRENT_LIST_DIR}/check_install.cmake)
endif()

# Makes the release archives of this build with cpack (.tar.gz and .deb, or the Windows .zip)
# and checks what they hold.
if(NOT RPTLINK_SANITIZE)
  if(WIN32)
    set(archive_platform windows)
  else()
    set(archive_platform linux)
  endif()
  add_test(NAME install.release_archives
    COMMAND ${CMAKE_COMMAND} -DCPACK=${CMAKE_CPACK_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
            -DWORK=${CMAKE_BINARY_DIR}/test-tmp/archives -DVERSION=${PROJECT_VERSION}
            -DPLATFORM=${archive_platform} -DOBJDUMP=${CMAKE_OBJDUMP}
            -P ${CMAKE_CURRENT_LIST_DIR}/check_archives.cmake)
endif()
