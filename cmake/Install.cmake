# `cmake --install`: the programs into bin/ and, on Linux, the license in Debian's copyright
# format, the desktop entry, the .fpk file type and the icons where desktops look for them. On
# Windows the two programs, the readme and the license side by side, as the zip holds them.
include(GNUInstallDirs)

if(WIN32)
    install(TARGETS echorift echorift-cli RUNTIME DESTINATION .)
    install(FILES ${CMAKE_BINARY_DIR}/generated/README.txt DESTINATION .)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
    # A zip of the same: `cpack` in the build folder, or scripts/package-windows.sh.
    set(CPACK_PACKAGE_NAME echorift)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME echorift-${PROJECT_VERSION}-windows-x64)
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
    set(CPACK_STRIP_FILES ON)
    include(CPack)

    # The installer of the same tree, made with wixl (Debian's package wixl) where it is found:
    # echorift-<version>-windows-x64.msi in the build folder.
    find_program(ECHORIFT_WIXL wixl)
    if(ECHORIFT_WIXL)
        set(msi_file ${CMAKE_BINARY_DIR}/echorift-${PROJECT_VERSION}-windows-x64.msi)
        set(msi_tree ${CMAKE_BINARY_DIR}/msi-tree)
        set(msi_source ${PROJECT_SOURCE_DIR}/packaging/windows/echorift.wxs)
        add_custom_command(
            OUTPUT ${msi_file}
            COMMAND ${CMAKE_COMMAND} -E rm -rf ${msi_tree}
            COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${msi_tree} --strip
            # wixl finds the icon's file only by a relative path.
            COMMAND ${ECHORIFT_WIXL} --arch x64 -D Version=${PROJECT_VERSION} -D SourceDir=msi-tree
                    -o ${msi_file} ${msi_source}
            DEPENDS echorift echorift-cli ${CMAKE_BINARY_DIR}/generated/README.txt
                    ${PROJECT_SOURCE_DIR}/LICENSE ${msi_source}
            WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
            COMMENT "Making the Windows installer ${msi_file}"
            VERBATIM)
        add_custom_target(echorift_msi ALL DEPENDS ${msi_file})

        # Installs it into a fresh Wine folder, opens a pack through its association and
        # uninstalls it again.
        if(ECHORIFT_BUILD_TESTS AND CMAKE_CROSSCOMPILING_EMULATOR)
            add_test(NAME MsiInstallsOpensAndUninstallsUnderWine
                     COMMAND ${PROJECT_SOURCE_DIR}/tests/install/check-msi.sh ${msi_file}
                             ${CMAKE_BINARY_DIR}/msi-check ${PROJECT_VERSION} ${msi_source}
                             ${msi_tree} $<TARGET_FILE:echorift-screen-driver>
                             ${PROJECT_SOURCE_DIR}/examples/sample.fpk)
        endif()
    endif()
    return()
endif()

install(TARGETS echorift-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/echorift)
if(ECHORIFT_BUILD_QT)
    install(TARGETS echorift RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

if(ECHORIFT_BUILD_QT AND UNIX AND NOT APPLE)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/echorift.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/echorift-fpk.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
    # resources/icons/echorift-<size>.png, one per size the icon is drawn in.
    file(GLOB icon_files ${PROJECT_SOURCE_DIR}/resources/icons/echorift-*.png)
    foreach(icon_file IN LISTS icon_files)
        string(REGEX REPLACE ".*echorift-([0-9]+)\\.png$" "\\1" size ${icon_file})
        install(FILES ${icon_file} RENAME echorift.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
        # The pack's icon, by the name desktops derive from the file type application/x-fpk.
        install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/fpk-${size}.png
                RENAME application-x-fpk.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/mimetypes)
    endforeach()
endif()

# A .deb of the same tree: `cpack -G DEB` in the build folder, or scripts/package-linux.sh.
if(UNIX AND NOT APPLE)
    set(ECHORIFT_PACKAGE_CONTACT
        "Echorift maintainers <maintainers@users.noreply.c-seed-be79e8c8.example>"
        CACHE STRING "Maintainer named in the .deb")
    set(CPACK_PACKAGE_NAME echorift)
    set(CPACK_PACKAGE_CONTACT ${ECHORIFT_PACKAGE_CONTACT})
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Extracts the WAV sounds of .fpk sound packs")
    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_STRIP_FILES ON)
    set(CPACK_DEBIAN_PACKAGE_SECTION sound)
    # The windows are Japanese: Qt's own dialogs need its Japanese translations, and every text
    # a font with Japanese glyphs.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "qt6-translations-l10n, fonts-noto-cjk | fonts-ipafont-gothic | fonts-vlgothic")
    # The Qt 6 and C++ runtime packages, as the programs' libraries say.
    find_program(ECHORIFT_DPKG_SHLIBDEPS dpkg-shlibdeps)
    if(ECHORIFT_DPKG_SHLIBDEPS)
        set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    endif()
    include(CPack)
endif()

if(ECHORIFT_BUILD_TESTS AND UNIX AND NOT APPLE AND NOT CMAKE_CROSSCOMPILING)
    add_test(NAME InstalledTreeIsComplete
             COMMAND ${PROJECT_SOURCE_DIR}/tests/install/check-install.sh ${CMAKE_BINARY_DIR}
                     ${CMAKE_BINARY_DIR}/install-check ${PROJECT_VERSION}
                     $<BOOL:${ECHORIFT_BUILD_QT}>)
endif()
