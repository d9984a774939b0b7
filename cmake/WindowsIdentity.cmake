# A Windows program's identity, compiled into it by windres: the version
# resource (what Explorer's properties, Task Manager and the startup list
# show instead of a bare file name) and the application manifest (Windows
# 10/11, per-monitor DPI awareness from the first window on, no elevation,
# UTF-8 as the process's code page).
#   lanmo_windows_identity(TARGET "DESCRIPTION")
function(lanmo_windows_identity target description)
  set(LANMO_FILE_NAME ${target}.exe)
  set(LANMO_FILE_DESCRIPTION "${description}")
  set(LANMO_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  set(LANMO_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.exe.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/app.manifest.in ${LANMO_MANIFEST} @ONLY)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_identity.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/identity.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${LANMO_MANIFEST})
  target_sources(${target} PRIVATE ${rc})
endfunction()
