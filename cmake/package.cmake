# Release archives of the installed tree, made by cpack in a build directory (the presets
# release and release-windows do configure, build and cpack in one): on Linux a .tar.gz and a
# .deb, on Windows a .zip. Each archive comes with its .sha256.
set(CPACK_PACKAGE_NAME rptlink)
set(CPACK_PACKAGE_VENDOR rptlink)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
  "Shared library of plain C functions that turns fixed-width, paginated cost-estimating reports into linked HTML, with stand-ins of its three sibling libraries, its headers, CMake package and pkg-config file, and the command-line host rptlink.")
if(NOT CPACK_PACKAGE_CONTACT)
  set(CPACK_PACKAGE_CONTACT "rptlink developers")
endif()
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_GENERATOR "TGZ;DEB")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION libs)
  # Depends from the libraries' own needs (libc6, libstdc++6, libsqlite3-0); a shlibs file and
  # the ldconfig trigger for the four libraries, which find each other in the package's lib/.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
endif()
include(CPack)
