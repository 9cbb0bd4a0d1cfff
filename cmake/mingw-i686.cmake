# Cross-build for 32-bit Windows with Debian's mingw-w64 (posix threads),
# tested under Debian's 32-bit Wine (wine32:i386, which scripts/setup
# installs where the kernel runs 32-bit x86 programs). Without it the tree
# builds, and its tests have nothing to run them.
set(MINGW_TRIPLE i686-w64-mingw32)
if(EXISTS /usr/lib/wine/wine)
  set(WINDOWS_EMULATOR wine)
  # The loader itself, not /usr/bin/wine, the wrapper that picks one.
  set(WINE_LOADER /usr/lib/wine/wine CACHE FILEPATH "Wine's 32-bit loader")
else()
  set(WINDOWS_EMULATOR "")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

# The whole 4 GB of address space where 64-bit Windows offers it.
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,--large-address-aware")
