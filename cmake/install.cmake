# What `cmake --install` puts beside the program and its data (which src/host and tools
# install): the desktop entry, the icons, the AppStream metainfo, the man page, the players'
# README and the licence; and the Debian package that cpack makes of it all.

install(FILES dist/${HEXAVARION_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES dist/${HEXAVARION_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(DIRECTORY ${HEXAVARION_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons)

# The man page (its version the project's) and the package's changelog, compressed as
# Debian's policy has it when gzip is at hand (-n: no name or time in the header).
find_program(HEXAVARION_GZIP gzip)
set(man_source ${CMAKE_BINARY_DIR}/dist/hexavarion.6)
configure_file(dist/hexavarion.6 ${man_source} @ONLY)
set(man_page ${man_source})
set(changelog ${PROJECT_SOURCE_DIR}/dist/changelog.Debian)
if(HEXAVARION_GZIP)
  set(man_page ${CMAKE_BINARY_DIR}/dist/hexavarion.6.gz)
  set(changelog ${CMAKE_BINARY_DIR}/dist/changelog.Debian.gz)
  add_custom_command(
    OUTPUT ${man_page} ${changelog}
    COMMAND ${HEXAVARION_GZIP} -9n -c ${man_source} > ${man_page}
    COMMAND ${HEXAVARION_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/dist/changelog.Debian > ${changelog}
    DEPENDS ${man_source} ${PROJECT_SOURCE_DIR}/dist/changelog.Debian
    COMMENT "Compressing the man page and the changelog")
  add_custom_target(hexavarion_compressed_docs ALL DEPENDS ${man_page} ${changelog})
endif()
install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The doc folder: the players' README (the developers' README.md and docs/ stay in the
# source), the licence, where the console font comes from.
install(FILES dist/README.linux DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME README)
install(FILES LICENSE dist/copyright ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# cpack -G DEB, from a release build configured with the Debian games layout
# (CMAKE_INSTALL_PREFIX=/usr, CMAKE_INSTALL_BINDIR=games, CMAKE_INSTALL_DATADIR=share/games;
# the "deb" preset).
set(CPACK_PACKAGE_NAME hexavarion)
set(CPACK_PACKAGE_VENDOR ${HEXAVARION_VENDOR})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "code-breaking board game from the days of DOS")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${PROJECT_SOURCE_DIR}/dist/description.txt)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Hexavarion developers <maintainers@hexavarion.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_GENERATOR DEB)
include(CPack)
