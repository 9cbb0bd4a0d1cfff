include(GoogleTest)

# Cross-built tests run under Wine, where the host's root is drive Z:.
if(CMAKE_CROSSCOMPILING)
  set(test_data_dir "Z:${PROJECT_SOURCE_DIR}/tests/data")
else()
  set(test_data_dir "${PROJECT_SOURCE_DIR}/tests/data")
endif()

# One GoogleTest binary per test folder:
#   add_unit_tests(NAME SOURCES a_test.cpp ... LIBRARIES lib ...)
function(add_unit_tests name)
  cmake_parse_arguments(arg "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE TEST_DATA_DIR="${test_data_dir}")
  if(CMAKE_CROSSCOMPILING)
    # Each start under an emulator costs: one run of the whole binary.
    add_test(NAME ${name} COMMAND ${name})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
    # Each test in a process of its own above; here all in one, in an order
    # of its own each run (the seed is printed), so that a test that leaves
    # the process changed for the next one fails.
    add_test(NAME ${name}.whole_shuffled COMMAND ${name} --gtest_shuffle)
    set_tests_properties(${name}.whole_shuffled PROPERTIES LABELS whole_shuffled)
  endif()
endfunction()
