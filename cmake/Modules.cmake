# Helpers that keep each folder's CMakeLists.txt to a few lines.

set(ESTANTE_WARNINGS -Wall -Wextra -Werror)

# estante_library(NAME SOURCES a.cpp b.cpp DEPS lib1 lib2)
# A static library whose headers are reached from src/ ("platform/net/http.h").
function(estante_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${ESTANTE_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# The environment of every test of this build (SDL's drivers, the sanitizers' options), set in
# ctest's own environment: gtest_discover_tests passes a test's ENVIRONMENT property on as
# separate words, so a list of two variables kept only the first.
configure_file(${CMAKE_CURRENT_LIST_DIR}/test_environment.cmake.in ${CMAKE_BINARY_DIR}/test_environment.cmake @ONLY)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_BINARY_DIR}/test_environment.cmake)

# estante_test(NAME SOURCES a_test.cpp DEPS lib1)
# A GoogleTest binary registered with ctest; tests find the project through ESTANTE_SOURCE_DIR.
function(estante_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${ESTANTE_WARNINGS})
  target_compile_definitions(${name} PRIVATE
    ESTANTE_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ESTANTE_BIN_DIR="${ESTANTE_BIN_DIR}")
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()

# estante_bench(NAME SOURCES a_bench.cpp DEPS lib1): a Google Benchmark binary, run by scripts/bench.
function(estante_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${ESTANTE_WARNINGS})
  target_compile_definitions(${name} PRIVATE
    ESTANTE_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ESTANTE_BIN_DIR="${ESTANTE_BIN_DIR}")
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()
