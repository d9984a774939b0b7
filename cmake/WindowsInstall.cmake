# The Windows edition's files, laid out as on Linux (bin/ and share/lanmo/,
# where the programs look for their data); scripts/package-windows adds the
# DLLs they need and makes the installer from this tree.
install(TARGETS lanmo RUNTIME DESTINATION bin)
if(TARGET lanmo-recognizer)
  install(TARGETS lanmo-recognizer RUNTIME DESTINATION bin)
endif()
# Qt's own words (dialog buttons, the line edit's menu) in Chinese: Debian's
# catalogues of the same Qt version, where the relocatable Qt looks for them
# (the translations folder beside Qt6Core.dll).
foreach(language zh_CN zh_TW)
  set(catalogue /usr/share/qt6/translations/qtbase_${language}.qm)
  if(NOT EXISTS ${catalogue})
    message(FATAL_ERROR "${catalogue} is missing (qt6-translations-l10n)")
  endif()
  install(FILES ${catalogue} DESTINATION bin/translations)
endforeach()
