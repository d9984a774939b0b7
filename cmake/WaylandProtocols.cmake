# Client code for Wayland protocols, generated from their XML by
# wayland-scanner at build time. Adds the generated C file and header to
# the target and its include path.
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)

function(lanmo_wayland_protocols target)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/wayland-protocols)
  foreach(xml IN LISTS ARGN)
    get_filename_component(protocol ${xml} NAME_WE)
    set(header ${generated}/${protocol}-client-protocol.h)
    set(code ${generated}/${protocol}-protocol.c)
    add_custom_command(
      OUTPUT ${header} ${code}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}
      COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${header}
      COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${code}
      DEPENDS ${xml} VERBATIM)
    target_sources(${target} PRIVATE ${header} ${code})
  endforeach()
  target_include_directories(${target} PRIVATE ${generated})
endfunction()
