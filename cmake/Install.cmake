# Installation and the Debian packages.
#   cmake --install build/release --prefix P   puts the player in P/bin, its assets in
#   P/share/estante, the menu entry, the icon and the man page where a desktop looks for them.
#   scripts/package builds estante_VERSION_amd64.deb (the player) and
#   estante-school-server_VERSION_amd64.deb (the stand-in server, a development tool).

include(GNUInstallDirs)

install(TARGETS estante RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT player)
install(TARGETS estante_player LIBRARY DESTINATION lib/estante COMPONENT player)
foreach(folder scenes templates images packaged)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/${folder}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/estante COMPONENT player)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/estante.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT player)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/estante.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps COMPONENT player)

# The man page is made from --help and --version of the binary just built (not of a sanitizer
# build, whose runs may report the libraries' own leaks).
find_program(HELP2MAN help2man)
if(HELP2MAN AND NOT ESTANTE_SANITIZE)
  set(man_page ${CMAKE_BINARY_DIR}/man/estante.1)
  add_custom_command(OUTPUT ${man_page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
            ${HELP2MAN} --no-info --section=1 --name=${ESTANTE_SUMMARY} --output=${man_page}
            $<TARGET_FILE:estante>
    DEPENDS estante
    COMMENT "Writing the man page of estante")
  add_custom_target(man_page ALL DEPENDS ${man_page})
  install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT player)
elseif(NOT HELP2MAN)
  message(STATUS "help2man not found: no man page (scripts/bootstrap installs it)")
endif()

if(TARGET school-server)
  install(TARGETS school-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT school_server)
endif()

set(CPACK_PACKAGE_NAME estante)
set(CPACK_PACKAGE_VENDOR "Estante")
set(CPACK_PACKAGE_CONTACT "Estante <estante@localhost>")
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL player school_server)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PLAYER_PACKAGE_NAME estante)
set(CPACK_DEBIAN_PLAYER_DESCRIPTION
    "${ESTANTE_SUMMARY}\nLogs in against the school's web service, downloads each course book's audio and video\nand plays its lessons, tracks and videos. Full screen, in Portuguese.")
# What the binary loads at run time (the media and network libraries) or reads, beyond the
# libraries dpkg-shlibdeps finds.
set(CPACK_DEBIAN_PLAYER_PACKAGE_DEPENDS "libmpv2, libcurl4, fonts-dejavu-core, ca-certificates")
# The keystore opens libsecret at run time; without it the credentials key stays in its key file.
set(CPACK_DEBIAN_PLAYER_PACKAGE_RECOMMENDS "libsecret-1-0")
set(CPACK_DEBIAN_SCHOOL_SERVER_PACKAGE_NAME estante-school-server)
set(CPACK_DEBIAN_SCHOOL_SERVER_DESCRIPTION
    "stand-in school server for the Estante player\nA development tool: the school's web service, content and video servers on loopback.")
set(CPACK_DEBIAN_SCHOOL_SERVER_PACKAGE_SECTION devel)
include(CPack)
