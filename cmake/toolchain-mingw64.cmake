# Cross build of the 64-bit Windows DLLs with mingw-w64 (posix thread model), run under Wine.
#   cmake --preset windows      (or: -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(RPTLINK_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${RPTLINK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RPTLINK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${RPTLINK_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${RPTLINK_MINGW_TRIPLET}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${RPTLINK_MINGW_TRIPLET}-ranlib CACHE FILEPATH "")
set(CMAKE_NM ${RPTLINK_MINGW_TRIPLET}-nm CACHE FILEPATH "")
set(CMAKE_OBJDUMP ${RPTLINK_MINGW_TRIPLET}-objdump CACHE FILEPATH "")

# Headers and libraries come from the mingw sysroot only, never from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${RPTLINK_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ run-time support (libgcc, libstdc++, winpthread) is linked into every DLL and
# program, so that they need nothing but Windows system DLLs and each other.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Programs built here (tests, the command-line host) run under Wine; the wrapper keeps a Wine
# prefix of its own inside the build directory.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run)
