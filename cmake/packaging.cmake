# Install layout and the Debian package (scripts/package). Linux only: the
# Windows build is shipped another way.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/publisher.cmake)

set(packaging_source ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_build ${PROJECT_BINARY_DIR}/packaging)

# The version lives in project(); the changelog and the metainfo carry it as
# well, so a release that forgets one of them fails here, not in a package.
file(STRINGS ${packaging_source}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^frameturn \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog does not begin with version ${PROJECT_VERSION}")
endif()
file(READ ${packaging_source}/frameturn.metainfo.xml metainfo)
if(NOT metainfo MATCHES "<releases>[ \n]*<release version=\"${PROJECT_VERSION}\"")
  message(FATAL_ERROR "packaging/frameturn.metainfo.xml does not list release ${PROJECT_VERSION} first")
endif()

# Debian wants manual pages and changelogs compressed, reproducibly (-n: no
# name, no time stamp).
set(compressed_files)
function(add_compressed source output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9n -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
  set(compressed_files ${compressed_files} ${output} PARENT_SCOPE)
endfunction()

set(manual_pages frameturn-cli)
if(WITH_WINDOW_PROGRAMS)
  list(APPEND manual_pages frameturn frameturnb)
endif()
foreach(page IN LISTS manual_pages)
  configure_file(${packaging_source}/man/${page}.1 ${packaging_build}/${page}.1 @ONLY)
  add_compressed(${packaging_build}/${page}.1 ${packaging_build}/${page}.1.gz)
  install(FILES ${packaging_build}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_compressed(${packaging_source}/changelog ${packaging_build}/changelog.gz)
add_custom_target(packaging_files ALL DEPENDS ${compressed_files})

install(TARGETS frameturn-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${packaging_source}/completion/frameturn-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${packaging_source}/copyright ${packaging_build}/changelog.gz ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(WITH_WINDOW_PROGRAMS)
  install(TARGETS frameturn frameturnb RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # A program called "installer" on the PATH would clash with other packages:
  # it lives in a folder of its own and keeps its name, and so its title.
  install(TARGETS installer RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/frameturn)
  install(FILES ${packaging_source}/frameturn.desktop ${packaging_source}/frameturnb.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${packaging_source}/icons/frameturn.svg ${packaging_source}/icons/frameturnb.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${packaging_source}/frameturn.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME frameturn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn molecular geometry files about a coordinate axis")
# Read here: CPack's own reading of a description file escapes it for XML.
file(READ ${packaging_source}/description CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
