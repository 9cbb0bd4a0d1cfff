include(GoogleTest)

# One GoogleTest binary per test folder, made of every *_test.cpp in it but
# those named after EXCLUDE (a Qt Test program beside them).
# A name ending in _posix_test.cpp or _win32_test.cpp is built on that system
# only, as platform/ chooses its files.
if(WIN32)
  set(other_system_tests "_posix_test\\.cpp$")
else()
  set(other_system_tests "_win32_test\\.cpp$")
endif()

# Cross-built tests run under Wine, where the host's root is drive Z:.
if(CMAKE_CROSSCOMPILING)
  set(test_data_dir "Z:${PROJECT_SOURCE_DIR}/tests/data")
else()
  set(test_data_dir "${PROJECT_SOURCE_DIR}/tests/data")
endif()

function(add_unit_tests name)
  cmake_parse_arguments(arg "" "" "LIBRARIES;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp
                                      ${CMAKE_CURRENT_SOURCE_DIR}/*_support.cpp)
  list(FILTER sources EXCLUDE REGEX "${other_system_tests}")
  foreach(excluded IN LISTS arg_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE TEST_DATA_DIR="${test_data_dir}")
  if(CMAKE_CROSSCOMPILING)
    # Each start under an emulator costs: one run of the whole binary.
    add_test(NAME ${name} COMMAND ${name})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()
