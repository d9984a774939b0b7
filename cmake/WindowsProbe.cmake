# probe.exe, cross-built from tests/e2e/windows/probe: reads Wine's windows
# (notepad's text, the focus) for the Windows e2e tests and benchmark.
#   lanmo_windows_probe(TARGET OUTPUT_VARIABLE): a target that builds it into
#   the current binary folder; the variable gets the file's path.
function(lanmo_windows_probe target out_var)
  find_program(LANMO_MINGW_CXX x86_64-w64-mingw32-g++-posix REQUIRED)
  set(probe ${CMAKE_CURRENT_BINARY_DIR}/probe.exe)
  set(source ${PROJECT_SOURCE_DIR}/tests/e2e/windows/probe/probe.cpp)
  add_custom_command(OUTPUT ${probe}
    COMMAND ${LANMO_MINGW_CXX} -std=c++20 -O2 -Wall -Wextra -municode -static -s
            -o ${probe} ${source} -luser32 -lversion
    DEPENDS ${source}
    COMMENT "Cross-building probe.exe" VERBATIM)
  add_custom_target(${target} DEPENDS ${probe})
  set(${out_var} ${probe} PARENT_SCOPE)
endfunction()
