# Cross-build for 32-bit Windows with Debian's mingw-w64 (posix threads).
# Build only: these machines cannot run 32-bit x86 code, not even in Wine.
set(MINGW_TRIPLE i686-w64-mingw32)
set(WINDOWS_EMULATOR "")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
