# What `cmake --install` puts where, and the Debian package made from it
# (`cpack -G DEB` in the build folder, or `./dev.sh package`).
#
#   bin/lumeno                                   the app
#   share/lumeno/sounds/, share/lumeno/maps/     its recordings and word pictures
#   share/applications/lumeno.desktop            its entry in the desktop's menu
#   share/icons/hicolor/<size>/apps/lumeno.png   its icon, at every size drawn
#
# The app finds share/lumeno/ from its own folder (see InstallFiles), so the
# tree runs wherever the prefix puts it. Nothing here is built with the app:
# the icon has a target of its own, and the package is made only on request.

install(TARGETS lumeno RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${LUMENO_APP_DIR}/sounds" DESTINATION "${LUMENO_INSTALL_DATADIR}"
        FILES_MATCHING PATTERN "*.mp3")
install(DIRECTORY "${LUMENO_APP_DIR}/maps" DESTINATION "${LUMENO_INSTALL_DATADIR}"
        FILES_MATCHING PATTERN "*.png")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/lumeno.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(DIRECTORY "${LUMENO_ICONS_DIR}/hicolor" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")

set(CPACK_PACKAGE_NAME lumeno)
set(CPACK_PACKAGE_VENDOR "Lumeno")
set(CPACK_PACKAGE_CONTACT "Lumeno developers <lumeno@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "learn to read Hebrew with vowel points")
# The long description, in lines short enough for a package manager.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Lumeno teaches English-speaking learners to read Hebrew with vowel\n"
    "points (nikud). Nine lessons, each a small 3D scene of letter, vowel\n"
    "and word blocks, lead from the 31 letters and the 14 vowel marks to\n"
    "reading two psalms, and the app reads pointed Hebrew aloud syllable\n"
    "by syllable.")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LUMENO_MAKER_URL}")
# The linked libraries (SDL2 and its mixer, image and text libraries, GL ES,
# curl, the C++ runtime) are added by LumenoDebDepends.cmake when the package
# is made. SDL opens EGL at run time rather than linking it, so it is named
# here; Mesa's drivers (the software one included) and xdg-open (for the
# maker's page) are on every desktop, so they are recommended. The text faces
# are built into the app: no fonts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1")
set(CPACK_LUMENO_EXECUTABLE "${LUMENO_APP_DIR}/lumeno")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_SOURCE_DIR}/cmake/LumenoDebDepends.cmake")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, xdg-utils")
# The recordings and pictures are compressed already; gzip is as small as xz
# for them and much quicker.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)
