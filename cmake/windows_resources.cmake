# Icon, version information and manifest in each Windows program, from
# packaging/windows/program.rc.in and program.manifest.in.
#
# The icons are made here from the SVG artwork of the Linux package, so
# that the two never differ and no picture made from another is kept in
# the tree: rsvg-convert draws each size, icotool (icoutils) puts them into
# one .ico, 16 to 48 pixels as bitmaps, as every Windows reads them, and
# 256 as PNG, as Explorer takes its large size.
include(${CMAKE_CURRENT_LIST_DIR}/publisher.cmake)
enable_language(RC)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)

set(windows_resources ${PROJECT_BINARY_DIR}/windows-resources)
# Windows' version is four numbers; the project's three and a 0.
set(windows_version ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
string(REPLACE "." "," windows_version_commas ${windows_version})

# Makes windows-resources/ARTWORK.ico from packaging/icons/ARTWORK.svg.
function(add_windows_icon artwork)
  set(svg ${PROJECT_SOURCE_DIR}/packaging/icons/${artwork}.svg)
  set(ico ${windows_resources}/${artwork}.ico)
  set(commands)
  set(pictures)
  foreach(size 16 24 32 48 256)
    set(png ${windows_resources}/${artwork}-${size}.png)
    list(APPEND commands COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${svg})
    if(size EQUAL 256)
      list(APPEND pictures --raw=${png})
    else()
      list(APPEND pictures ${png})
    endif()
  endforeach()
  add_custom_command(OUTPUT ${ico} ${commands}
    COMMAND ${ICOTOOL} --create --output=${ico} ${pictures}
    DEPENDS ${svg} VERBATIM)
  set_property(GLOBAL APPEND PROPERTY windows_icons ${ico})
endfunction()

# The Name of a desktop entry in packaging/: what the window is called.
function(read_desktop_name entry variable)
  file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/${entry}.desktop line REGEX "^Name=" LIMIT_COUNT 1)
  string(REGEX REPLACE "^Name=" "" name "${line}")
  set(${variable} "${name}" PARENT_SCOPE)
endfunction()

# Gives the program PROGRAM (a target) the icon ARTWORK and the description
# DESCRIPTION, which Explorer and the Task Manager show.
function(add_windows_resources program artwork description)
  set(icon ${windows_resources}/${artwork}.ico)
  set(manifest ${windows_resources}/${program}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.manifest.in ${manifest} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${windows_resources}/${program}.rc @ONLY)
  target_sources(${program} PRIVATE ${windows_resources}/${program}.rc)
  # windres reads the icon and the manifest, which CMake does not see: the
  # icons are made first, and a changed one makes the resources anew.
  add_dependencies(${program} windows_icons)
  set_source_files_properties(${windows_resources}/${program}.rc PROPERTIES OBJECT_DEPENDS "${icon};${manifest}")
endfunction()

file(MAKE_DIRECTORY ${windows_resources})
add_windows_icon(frameturn)
add_windows_resources(frameturn-cli frameturn "frameturn-cli, the rotation of geometry files for scripts")
if(WITH_WINDOW_PROGRAMS)
  add_windows_icon(frameturnb)
  read_desktop_name(frameturn frameturn_name)
  read_desktop_name(frameturnb frameturnb_name)
  add_windows_resources(frameturn frameturn "${frameturn_name}")
  add_windows_resources(frameturnb frameturnb "${frameturnb_name}")
  add_windows_resources(installer frameturn "Installer of the modelling package")
endif()
get_property(icons GLOBAL PROPERTY windows_icons)
add_custom_target(windows_icons DEPENDS ${icons})
