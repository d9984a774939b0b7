# The Windows edition's files, laid out as on Linux (bin/ and share/lanmo/,
# where the programs look for their data); scripts/package-windows adds the
# DLLs they need and makes the installer from this tree.
install(TARGETS lanmo RUNTIME DESTINATION bin)
if(TARGET lanmo-recognizer)
  install(TARGETS lanmo-recognizer RUNTIME DESTINATION bin)
endif()
