# Libraries of the Windows cross build that Debian ships only for the build machine.
# Included by the MinGW toolchain right after project(Echorift).

# Header-only packages are copied, headers and CMake files together, into a folder of their own:
# adding the build machine's /usr/include would put glibc's headers before MinGW's.
set(header_stage ${CMAKE_BINARY_DIR}/host-header-packages)
foreach(package_and_folder IN ITEMS "CLI11;CLI" "nlohmann_json;nlohmann")
    list(GET package_and_folder 0 package)
    list(GET package_and_folder 1 folder)
    if(EXISTS /usr/share/cmake/${package} AND EXISTS /usr/include/${folder})
        file(COPY /usr/include/${folder} DESTINATION ${header_stage}/include)
        file(COPY /usr/share/cmake/${package} DESTINATION ${header_stage}/share/cmake)
        set(${package}_DIR ${header_stage}/share/cmake/${package}
            CACHE PATH "CMake files of ${package}, staged for the cross build" FORCE)
    endif()
endforeach()

# GoogleTest is built from Debian's sources (package googletest) with the cross compiler.
set(ECHORIFT_GOOGLETEST_SOURCE_DIR /usr/src/googletest
    CACHE PATH "GoogleTest sources to build for the tests; empty to use an installed GTest")
if((NOT DEFINED ECHORIFT_BUILD_TESTS OR ECHORIFT_BUILD_TESTS) AND ECHORIFT_GOOGLETEST_SOURCE_DIR)
    set(INSTALL_GTEST OFF CACHE BOOL "GoogleTest is only built, never installed" FORCE)
    add_subdirectory(${ECHORIFT_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    # The GTest:: targets exist now; find_package(GTest) only has to agree.
    file(WRITE ${CMAKE_BINARY_DIR}/googletest-config/GTestConfig.cmake
         "# GTest::gtest, GTest::gtest_main and GTest::gmock come from ${ECHORIFT_GOOGLETEST_SOURCE_DIR}.\n")
    set(GTest_DIR ${CMAKE_BINARY_DIR}/googletest-config
        CACHE PATH "CMake files of GTest for the cross build" FORCE)
endif()
