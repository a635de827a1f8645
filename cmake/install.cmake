# Installation: headers, the four libraries (versioned, with SONAMEs), the command-line host,
# a CMake package (find_package(rptlink)) and a pkg-config file.
include(CMakePackageConfigHelpers)

install(TARGETS rptlink Vrlista Vrutil vrbsob EXPORT rptlinkTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS rptlink_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The command line's man page and shell completions, which the built program writes from its own
# option definitions (cli/CMakeLists.txt; not in the cross build).
if(RPTLINK_CLI_DOCS)
  install(FILES ${RPTLINK_CLI_DOCS}/man/man1/rptlink.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${RPTLINK_CLI_DOCS}/bash-completion/completions/rptlink
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions)
  install(FILES ${RPTLINK_CLI_DOCS}/zsh/vendor-completions/_rptlink
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/zsh/vendor-completions)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/rptlink DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/siblings/include/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/rptlink/siblings)

install(EXPORT rptlinkTargets NAMESPACE rptlink::
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/rptlink)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/rptlinkConfig.cmake.in
  ${CMAKE_BINARY_DIR}/rptlinkConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/rptlink)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/rptlinkConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/rptlinkConfig.cmake ${CMAKE_BINARY_DIR}/rptlinkConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/rptlink)

configure_file(${CMAKE_CURRENT_LIST_DIR}/rptlink.pc.in ${CMAKE_BINARY_DIR}/rptlink.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/rptlink.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
