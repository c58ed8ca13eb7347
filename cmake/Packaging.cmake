# The man pages and the two Debian packages: zarn (the game: component `game`) and zarn-server (the web
# service: component `server`), made by CPack from this build:
#   cmake --build --preset release --target package     (or: cpack --config build/release/CPackConfig.cmake)
# writes build/release/zarn_<version>_amd64.deb and zarn-server_<version>_amd64.deb. The player's profile and
# settings are never in a package: they live in the user's XDG folders (~/.local/share/zarn, ~/.config/zarn).
#
# The service has a package of its own: a player needs no PostgreSQL client library, and a machine that serves
# score tables needs no GL, SDL, sound, fonts or the game's files.

find_program(ZARN_GZIP gzip REQUIRED)
set(zarn_pkg_dir ${CMAKE_BINARY_DIR}/packaging)

# Man pages and changelogs gzip'd the Debian way (-9, no name or time stamp inside).
function(zarn_gzip_file source output)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${zarn_pkg_dir}
                     COMMAND ${ZARN_GZIP} -9nc ${source} > ${output}
                     DEPENDS ${source} VERBATIM)
endfunction()
# The man pages name the project's version in their header.
foreach(page zarn.6 zarn-server.1)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/${page} ${zarn_pkg_dir}/${page} @ONLY)
  zarn_gzip_file(${zarn_pkg_dir}/${page} ${zarn_pkg_dir}/${page}.gz)
endforeach()
zarn_gzip_file(${PROJECT_SOURCE_DIR}/packaging/changelog ${zarn_pkg_dir}/changelog.gz)
add_custom_target(zarn_man_pages ALL
                  DEPENDS ${zarn_pkg_dir}/zarn.6.gz ${zarn_pkg_dir}/zarn-server.1.gz ${zarn_pkg_dir}/changelog.gz)

install(FILES ${zarn_pkg_dir}/zarn.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(FILES ${zarn_pkg_dir}/zarn-server.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT server)
foreach(component_package IN ITEMS game:zarn server:zarn-server)
  string(REPLACE ":" ";" pair ${component_package})
  list(GET pair 0 component)
  list(GET pair 1 package)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${zarn_pkg_dir}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()

set(ZARN_PACKAGE_MAINTAINER "Zarn developers <zarn@example.com>" CACHE STRING "The Maintainer of the .deb files")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zarn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION}) # what `zarn --version` prints
set(CPACK_PACKAGE_VENDOR "the Zarn developers")
set(CPACK_PACKAGE_CONTACT ${ZARN_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZARN_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Depends: the libraries the programs link, found by dpkg-shlibdeps, plus (for the game) what it opens at
# run time without linking it: libepoxy and SDL load the GL and EGL dispatch (libgl1, libegl1) and Mesa's
# drivers (software rendering included: libgl1-mesa-dri, libegl-mesa0); the text is drawn in DejaVu Sans
# read from /usr/share/fonts/truetype/dejavu (fonts-dejavu-core).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME zarn)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "libgl1, libegl1, libgl1-mesa-dri, libegl-mesa0, fonts-dejavu-core")
set(CPACK_DEBIAN_GAME_PACKAGE_SUGGESTS zarn-server)
set(CPACK_COMPONENT_GAME_DESCRIPTION "arcade drift racing down and up mountain roads
Zarn is a single-player arcade drift game: seven cars, nine mountain tracks in
three lands, 72 timed sections, medals, ghosts to race against, a garage and
online score tables. It is played with the keyboard, a game pad or a wheel.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME zarn-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net) # a web service, in /usr/bin: not a game itself
set(CPACK_COMPONENT_SERVER_DESCRIPTION "accounts and score tables for the Zarn drift game
zarn-server is the web service the game talks to for player accounts and the
online score tables, over HTTP or HTTPS, with SQLite on one machine or
PostgreSQL behind several. Meant to run behind a TLS-terminating proxy.")

include(CPack)
