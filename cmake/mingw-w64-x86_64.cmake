# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix thread model).
# Programs link statically, so Wine or Windows needs no DLL from the toolchain, and run under
# Wine through scripts/wine-emulator.sh, so `ctest` works on the build machine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-emulator.sh
                                  ${CMAKE_BINARY_DIR}/wine)
# Listing the tests of a program needs Wine too: do it when the tests run, not after each link.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# GoogleTest, CLI11 and nlohmann/json come from the build machine's Debian packages
# (see MingwDependencies.cmake).
set(CMAKE_PROJECT_Echorift_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/MingwDependencies.cmake)
