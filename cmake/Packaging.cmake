# Installation and the Debian package (cpack -G DEB).
include(GNUInstallDirs)

install(TARGETS lanmo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET lanmo-recognizer)
  install(TARGETS lanmo-recognizer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/lanmo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/lanmo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Not started at login unless the user copies it to ~/.config/autostart.
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/lanmo-autostart.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lanmo)

set(CPACK_PACKAGE_NAME lanmo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Lanmo developers <lanmo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "On-screen Chinese character input panel")
set(CPACK_PACKAGE_DESCRIPTION
    "A small always-on-top panel that never takes the keyboard focus: find a Chinese character by strokes, radicals, pinyin initials, four-corner codes, symbol tables or mouse handwriting, click it, and it is typed into the program you are working in.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Read at run time, not linked: the 7-Zip library, libcurl (opened on first
# use), the font, the Qt platform plugins, the handwriting model.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "p7zip-full (>= 16.02+really26), libcurl4, fonts-noto-cjk, qt6-qpa-plugins, libqt6svg6, xdg-utils, tegaki-zinnia-simplified-chinese")
set(CPACK_GENERATOR DEB)
include(CPack)
