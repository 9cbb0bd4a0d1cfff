# The Windows setup program (scripts/package --windows): CPack's NSIS
# generator, as the Debian package is CPack's DEB. It installs the two
# windows and frameturn-cli.exe into Program Files, puts a shortcut per
# window into the Start menu and registers an uninstaller in Settings →
# Apps. installer.exe stays out: it installs the modelling package from
# the folder it is started in, so it belongs on the package's media.
include(${CMAKE_CURRENT_LIST_DIR}/publisher.cmake)

# (A tree without the windows makes a setup of frameturn-cli.exe alone.)
set(windows_programs)
if(WITH_WINDOW_PROGRAMS)
  set(windows_programs frameturn frameturnb)
endif()
install(TARGETS ${windows_programs} frameturn-cli RUNTIME DESTINATION .)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(windows_architecture win64)
  set(nsis_target amd64-unicode)
  set(CPACK_NSIS_PACKAGE_NAME "${PROJECT_NAME}")
else()
  # Beside a 64-bit installation, under another name in the Start menu and
  # in Settings → Apps.
  set(windows_architecture win32)
  set(nsis_target x86-unicode)
  set(CPACK_NSIS_PACKAGE_NAME "${PROJECT_NAME} (32-bit)")
endif()

# Every value below reaches the NSIS script as written here.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "${PROJECT_PUBLISHER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-${windows_architecture})
set(CPACK_PACKAGE_INSTALL_DIRECTORY ${PROJECT_NAME})
# One key for every version, so that an upgrade takes the place of the
# version before it (which the setup first uninstalls) in Settings → Apps.
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY ${PROJECT_NAME}-${windows_architecture})
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_DISPLAY_NAME "${CPACK_NSIS_PACKAGE_NAME}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/packaging/copyright)
set(CPACK_NSIS_MUI_ICON ${windows_resources}/frameturn.ico)
set(CPACK_NSIS_MUI_UNIICON ${windows_resources}/frameturn.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME frameturn.exe)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_STRIP_FILES ON)

# A shortcut per window, named and described as its desktop entry in
# packaging/ names and describes it.
set(CPACK_NSIS_CREATE_ICONS_EXTRA)
set(CPACK_NSIS_DELETE_ICONS_EXTRA)
foreach(program IN LISTS windows_programs)
  set(entry ${PROJECT_SOURCE_DIR}/packaging/${program}.desktop)
  file(STRINGS ${entry} name REGEX "^Name=" LIMIT_COUNT 1)
  file(STRINGS ${entry} comment REGEX "^Comment=" LIMIT_COUNT 1)
  string(REGEX REPLACE "^Name=" "" name "${name}")
  string(REGEX REPLACE "^Comment=" "" comment "${comment}")
  string(APPEND CPACK_NSIS_CREATE_ICONS_EXTRA
    "  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\${name}.lnk\" \"$INSTDIR\\${program}.exe\" \"\" "
    "\"$INSTDIR\\${program}.exe\" 0 SW_SHOWNORMAL \"\" \"${comment}\"\n")
  string(APPEND CPACK_NSIS_DELETE_ICONS_EXTRA "  Delete \"$SMPROGRAMS\\$MUI_TEMP\\${name}.lnk\"\n")
endforeach()

set(uninstall_key "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}")
# What CPack's entry in Settings → Apps lacks: the silent uninstallation
# and the size (of the files this setup puts there, section 0; a user's own
# files in the folder are not ours). Windows 10 and 11 uninstall from
# Settings → Apps, not from the Start menu: CPack's uninstall shortcut goes.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  WriteRegStr SHCTX \"${uninstall_key}\" \"QuietUninstallString\" '\"$INSTDIR\\Uninstall.exe\" /S'
  SectionGetSize 0 $0
  WriteRegDWORD SHCTX \"${uninstall_key}\" \"EstimatedSize\" $0
  Delete \"$SMPROGRAMS\\$STARTMENU_FOLDER\\Uninstall.lnk\"
")
# Program Files as the setup's own architecture sees it: "Program Files
# (x86)" for a 32-bit setup on 64-bit Windows. (NSIS's $PROGRAMFILES64
# gave the 32-bit folder in CPack's setup under Wine 8.)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES")
# The setup is a program of its architecture: a 64-bit one writes the
# 64-bit registry and knows 64-bit Program Files as Windows' own programs
# do, and runs where only 64-bit programs run. CPack's script names the
# folder before the target is chosen: it is named again after it. The
# uninstaller takes away the publisher's key that CPack's leaves, when
# nothing else is in it. The last page says where installer.exe went (its
# text is a line of an INI file: \r\n, not $\r$\n).
set(CPACK_NSIS_DEFINES "
  Target ${nsis_target}
  InstallDir \"${CPACK_NSIS_INSTALL_ROOT}\\${CPACK_PACKAGE_INSTALL_DIRECTORY}\"
  Function un.onUninstSuccess
    DeleteRegKey /ifempty SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\"
  FunctionEnd
  !define MUI_FINISHPAGE_TEXT \"$(^NameDA) has been installed on your computer.\\r\\n\\r\\ninstaller.exe, which installs the modelling package from the folder it is started in, is not part of this setup: it comes on the package's media, beside the package.\\r\\n\\r\\nClick Finish to close Setup.\"
")
include(CPack)
