# Helpers shared by every area's CMakeLists.txt.

set(VENDROSK_SOURCE_ROOT ${CMAKE_CURRENT_SOURCE_DIR})
set(VENDROSK_INCLUDE_TREES ${CMAKE_BINARY_DIR}/include)

# Links the headers directly inside `dir` into `include_root` at the folder's path below `root`,
# so that "platform/ui/view.h" resolves for the targets that link the library owning it and for
# no other. Each header is linked on its own: a subfolder that is a library of its own (for
# example the navigation kit's views below the kit) stays out of reach of the parent's users.
function(vendrosk_expose_headers include_root root dir)
  file(RELATIVE_PATH rel ${root} ${dir})
  file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
  file(MAKE_DIRECTORY ${include_root}/${rel})
  foreach(header IN LISTS headers)
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${include_root}/${rel}/${name} SYMBOLIC)
  endforeach()
endfunction()

# vendrosk_library(<target> [ROOT dir] [DIRS dir...] [DEPS target...])
# The .cpp files directly inside the listed folders (default: the calling folder) make one static
# library. Its headers are included by their path below ROOT (default: src/), and its users see
# only its own headers and those of the libraries it depends on.
function(vendrosk_library target)
  cmake_parse_arguments(ARG "" "ROOT" "DIRS;DEPS" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(NOT ARG_ROOT)
    set(ARG_ROOT ${VENDROSK_SOURCE_ROOT}/src)
  endif()
  set(include_root ${VENDROSK_INCLUDE_TREES}/${target})
  file(REMOVE_RECURSE ${include_root})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    if(NOT IS_DIRECTORY ${dir})
      message(FATAL_ERROR "${target}: folder ${dir} is missing: the checkout is incomplete")
    endif()
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
    vendrosk_expose_headers(${include_root} ${ARG_ROOT} ${dir})
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${include_root})
  target_compile_definitions(${target} PUBLIC VENDROSK_SOURCE_DIR="${VENDROSK_SOURCE_ROOT}")
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# What every test program shares, built once: the entry point and a precompiled header of
# GoogleTest and the standard headers most tests include (a tenth of a test file's compile time
# went into parsing them again for each file).
function(vendrosk_test_support)
  if(TARGET vendrosk_test_main)
    return()
  endif()
  add_library(vendrosk_test_main OBJECT ${VENDROSK_SOURCE_ROOT}/tests/support/test_main.cpp)
  target_compile_definitions(vendrosk_test_main PRIVATE VENDROSK_SOURCE_DIR="${VENDROSK_SOURCE_ROOT}")
  target_link_libraries(vendrosk_test_main PUBLIC GTest::gtest GTest::gmock)
  vendrosk_test_options(vendrosk_test_main)
  target_precompile_headers(vendrosk_test_main PRIVATE
    <gtest/gtest.h> <gmock/gmock.h> <algorithm> <chrono> <cmath> <filesystem> <fstream> <functional>
    <map> <memory> <optional> <set> <sstream> <string> <string_view> <variant> <vector>)
endfunction()

# Test code is built with less optimisation than the product it tests: the product's libraries keep
# their own flags, so faults that show only when optimised still show, and a test file compiles in
# about two thirds of the time. Line tables are kept for failure backtraces.
# -pthread everywhere: the drawing libraries bring it to some test programs, and the precompiled
# header is used only where the flags it was made with (which define _REENTRANT) are the same.
# GCC 12 at -O1 reports out-of-bounds and overflowing copies inside std::string's own
# concatenation, depending on the length of the source folder's path that tests join with file
# names: a false alarm that would fail a warnings-as-errors build in some checkouts and not others.
function(vendrosk_test_options target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1 -g1> -pthread
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<CONFIG:RelWithDebInfo,Release>>:-Wno-array-bounds -Wno-stringop-overflow -Wno-restrict>)
endfunction()

# vendrosk_test(<target> DEPS target...)
# Every .cpp in the calling folder becomes one GoogleTest executable registered with CTest; the
# shared entry point gives each run private home and data folders. Tests see the headers of the
# libraries they link and the shared helpers below tests/.
function(vendrosk_test target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  vendrosk_test_support()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${target} ${sources} $<TARGET_OBJECTS:vendrosk_test_main>)
  target_include_directories(${target} PRIVATE ${VENDROSK_SOURCE_ROOT}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  vendrosk_test_options(${target})
  target_precompile_headers(${target} REUSE_FROM vendrosk_test_main)
  # Opening a region prepares it with this program.
  add_dependencies(${target} vendrosk-prepare)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST)
endfunction()

# vendrosk_bench(<target> DEPS target...)
function(vendrosk_bench target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  add_dependencies(${target} vendrosk-prepare)
endfunction()
