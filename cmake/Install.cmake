# What `cmake --install` puts under the prefix, and the Debian package made from the same
# rules (cpack -G DEB, or scripts/package.sh):
#   bin/lapline                          the game, stripped
#   share/lapline/content/               its content, read-only
#   share/applications/, share/icons/hicolor/, share/metainfo/
#                                        the menu entry, its icon and the software-centre entry
#   share/doc/lapline/copyright          the licence
# The player's saves, log and screenshots live in their own data folder, never in these.
include(GNUInstallDirs)
set(LAPLINE_APP_ID com.example.lapline)

option(LAPLINE_INSTALL_STRIP "Strip the installed program" ON)
if(LAPLINE_INSTALL_STRIP)
    # `cmake --install` strips as if --strip was given.
    install(CODE "set(CMAKE_INSTALL_DO_STRIP ON)")
endif()
install(TARGETS lapline RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lapline/content
        FILE_PERMISSIONS OWNER_READ GROUP_READ WORLD_READ
        DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                              WORLD_READ WORLD_EXECUTE)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/${LAPLINE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/${LAPLINE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/desktop/icons/${size}x${size}/${LAPLINE_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lapline
        RENAME copyright)

# cmake --build BUILD --target uninstall: takes away what the last install put there.
add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
            -P ${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake
    COMMENT "Removing the installed files")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lapline)
set(CPACK_PACKAGE_VENDOR "The Lapline developers")
set(CPACK_PACKAGE_CONTACT "The Lapline developers <lapline@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade car racing in 3D against computer-driven cars")
set(CPACK_PACKAGE_DESCRIPTION "Pick one of ten cars in the garage, pick a level, and race a \
few laps against computer-driven cars: wins pay coins that buy better cars. Drive with the \
keyboard, a game controller, the mouse or a touch screen.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the program links come from dpkg-shlibdeps; these it loads or reads at run
# time: SDL's GLX through libGL, Mesa's drivers (the window, and drawing without one) and the
# font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libgl1-mesa-dri, libegl-mesa0, fonts-dejavu-core")
include(CPack)
