# Helpers shared by every area's CMakeLists.txt.

set(VENDROSK_SOURCE_ROOT ${CMAKE_CURRENT_SOURCE_DIR})

# vendrosk_library(<target> [DIRS dir...] [DEPS target...])
# Every .cpp below the listed folders (default: the calling folder) goes into one static library.
function(vendrosk_library target)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${VENDROSK_SOURCE_ROOT}/src)
  target_compile_definitions(${target} PUBLIC VENDROSK_SOURCE_DIR="${VENDROSK_SOURCE_ROOT}")
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# vendrosk_test(<target> DEPS target...)
# Every .cpp in the calling folder becomes one GoogleTest executable registered with CTest; the
# shared entry point gives each run private home and data folders.
function(vendrosk_test target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${target} ${sources} ${VENDROSK_SOURCE_ROOT}/tests/support/test_main.cpp)
  target_include_directories(${target} PRIVATE ${VENDROSK_SOURCE_ROOT}/src ${VENDROSK_SOURCE_ROOT}/tests)
  target_compile_definitions(${target} PRIVATE VENDROSK_SOURCE_DIR="${VENDROSK_SOURCE_ROOT}")
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST)
endfunction()

# vendrosk_bench(<target> DEPS target...)
function(vendrosk_bench target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()
