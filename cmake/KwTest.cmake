# kw_add_gtest_executable(NAME SOURCES ...): a GoogleTest executable with the shared test
# support of tests/common, its watchdog included (every test within KW_TEST_BOUND_S).
function(kw_add_gtest_executable name)
  add_executable(${name} ${ARGN} ${CMAKE_SOURCE_DIR}/tests/common/TestWatchdog.cpp)
  target_link_libraries(${name} PRIVATE gmock gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common)
endfunction()

# kw_add_gtest(NAME SOURCES ... LIBS ... [TIMEOUT s] [LOCKS name ...])
# LOCKS: CTest resource locks for state shared across test executables (a registry key, ...).
# One GoogleTest executable; registered with CTest in the build that runs under Wine.
function(kw_add_gtest name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LOCKS" ${ARGN})
  kw_add_gtest_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  if(KW_RUN_TESTS)
    if(NOT T_TIMEOUT)
      set(T_TIMEOUT 900)
    endif()
    add_test(NAME ${name} COMMAND ${name} --gtest_color=no
             WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
    if(T_LOCKS)
      set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${T_LOCKS}")
    endif()
  endif()
endfunction()

# kw_add_script_test(NAME COMMAND ...): a test driven by a host script (Perl, shell).
function(kw_add_script_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "COMMAND;LOCKS" ${ARGN})
  if(KW_RUN_TESTS)
    add_test(NAME ${name} COMMAND ${T_COMMAND} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    if(NOT T_TIMEOUT)
      set(T_TIMEOUT 900)
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
    if(T_LOCKS)
      set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${T_LOCKS}")
    endif()
  endif()
endfunction()
