# Installation; debian/ makes the Debian packages from it (scripts/package).
include(GNUInstallDirs)

install(TARGETS lanmo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET lanmo-recognizer)
  install(TARGETS lanmo-recognizer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# The second entry is what KDE Plasma lists as a virtual keyboard to pick.
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/lanmo.desktop
              ${CMAKE_SOURCE_DIR}/resources/desktop/lanmo-virtual-keyboard.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/lanmo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/docs/man/lanmo.1 ${CMAKE_SOURCE_DIR}/docs/man/lanmo-recognizer.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Not started at login unless the user copies it to ~/.config/autostart.
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/lanmo-autostart.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lanmo)
# GNOME lists the panel as an input source through IBus's component file.
if(LANMO_IBUS)
  install(FILES ${CMAKE_BINARY_DIR}/generated/install/lanmo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/ibus/component)
endif()
