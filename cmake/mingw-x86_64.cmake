# Cross-build for 64-bit Windows with Debian's mingw-w64 (posix threads),
# tested under Wine. Every .exe links its runtime statically, so it needs no
# DLL beside it.
set(MINGW_TRIPLE x86_64-w64-mingw32)
set(WINDOWS_EMULATOR wine64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
