# GCC's libquadmath (sincosq in 113-bit precision), shipped with the Linux
# and the mingw-w64 compilers, as Quadmath::quadmath. Header and library lie
# in GCC's own folder, beside libgcc, which every compiler we use can name:
# clang (the fuzz build) links from that folder but does not search it for
# headers.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name
                OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(gcc_folder "${libgcc}" DIRECTORY)
# The Windows programs carry their runtime: the archive, not the DLL's import
# library.
if(WIN32)
  set(quadmath_names libquadmath.a)
else()
  set(quadmath_names quadmath)
endif()
find_path(QUADMATH_INCLUDE_DIR quadmath.h PATHS ${gcc_folder}/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_library(QUADMATH_LIBRARY NAMES ${quadmath_names} PATHS ${gcc_folder} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT QUADMATH_INCLUDE_DIR OR NOT QUADMATH_LIBRARY)
  message(FATAL_ERROR "GCC's libquadmath was not found beside ${libgcc} (quadmath.h: ${QUADMATH_INCLUDE_DIR}, "
                      "library: ${QUADMATH_LIBRARY}); it comes with gcc and with gcc-mingw-w64")
endif()
add_library(Quadmath::quadmath INTERFACE IMPORTED)
# Searched after the compiler's own headers, so that clang keeps its
# stddef.h and the like, and GCC its order.
target_compile_options(Quadmath::quadmath INTERFACE "SHELL:-idirafter ${QUADMATH_INCLUDE_DIR}")
target_link_libraries(Quadmath::quadmath INTERFACE ${QUADMATH_LIBRARY})
