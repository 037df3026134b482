# Shared build settings and the helpers every folder uses.

include(${CMAKE_CURRENT_LIST_DIR}/LibraryOrder.cmake)

add_library(df_warnings INTERFACE)
target_compile_options(df_warnings INTERFACE -Wall -Wextra -Wpedantic
  $<$<BOOL:${DF_WERROR}>:-Werror>
  # gcc 12 reports std::string internals at -O3 (restrict, maybe-uninitialized)
  # where there is no fault; keep them visible but not fatal.
  $<$<AND:$<BOOL:${DF_WERROR}>,$<CXX_COMPILER_ID:GNU>>:-Wno-error=restrict -Wno-error=maybe-uninitialized>)

# Debug info is most of a sanitizer build's size (a dozen gigabytes); gdb and
# the sanitizers read it compressed.
add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-gz>)
add_link_options($<$<CONFIG:Debug,RelWithDebInfo>:-gz>)

if(DF_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(DF_FUZZ)
  # A finding stops the run and leaves its input behind as a reproducer.
  # clang's function-type check (part of "undefined") cannot be assembled for some of our
  # units ("a difference across sections"); the rest of the undefined-behaviour checks stay.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# The sanitizer build links its libraries shared: one copy of each instead of
# one per test executable keeps that build to a fraction of the disk.
if(DF_SHARED_LIBS)
  set(DF_LIBRARY_KIND SHARED)
else()
  set(DF_LIBRARY_KIND STATIC)
endif()

# df_library(<name> [DEPS <targets...>] [PRIVATE_DEPS <targets...>] [TEST_DEPS <targets...>])
# A static library from every *.cpp of the calling folder; its *_test.cpp files
# become <name>_test, registered with CTest.
function(df_library name)
  cmake_parse_arguments(A "" "" "DEPS;PRIVATE_DEPS;TEST_DEPS" ${ARGN})
  df_record_unit(${name} library "${A_DEPS};${A_PRIVATE_DEPS}")
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "_test\\.cpp$")
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(srcs)
    add_library(${name} ${DF_LIBRARY_KIND} ${srcs})
    add_dependencies(${name} df_include_check)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS} df_warnings)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
  endif()
  if(tests AND BUILD_TESTING)
    df_test(${name}_test SOURCES ${tests} DEPS ${name} ${A_TEST_DEPS} FOLDER_TESTS)
  endif()
endfunction()

# The include check as a step of every build: it runs again whenever a source, a
# folder's dependencies or the check changes, and a refused include fails the build.
function(df_include_check_target)
  # The check knows test sources by their test targets: a build without tests (the fuzz
  # build) has none, so it is left to the builds that have them.
  if(NOT BUILD_TESTING)
    add_custom_target(df_include_check)
    return()
  endif()
  set(sources "")
  foreach(layer IN LISTS DF_LAYERS)
    file(GLOB_RECURSE layerSources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${layer}/*.h
      ${PROJECT_SOURCE_DIR}/${layer}/*.hpp ${PROJECT_SOURCE_DIR}/${layer}/*.cpp)
    list(APPEND sources ${layerSources})
  endforeach()
  set(stamp ${CMAKE_BINARY_DIR}/df_include_check.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DUNITS=${CMAKE_BINARY_DIR}/df_units.txt
      -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
    DEPENDS ${sources} ${CMAKE_BINARY_DIR}/df_units.txt ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
    COMMENT "Checking the includes against the library order"
    VERBATIM)
  add_custom_target(df_include_check ALL DEPENDS ${stamp})
endfunction()

# df_test(<name> SOURCES <files...> [DEPS <targets...>] [TIMEOUT <seconds>])
# FOLDER_TESTS: the tests of the library in the same folder (df_library passes it).
# TIMEOUT: for tests that play many whole matches (the run's default otherwise).
function(df_test name)
  cmake_parse_arguments(A "FOLDER_TESTS" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  set(timeout)
  if(A_TIMEOUT)
    set(timeout TIMEOUT ${A_TIMEOUT})
  endif()
  if(A_FOLDER_TESTS)
    df_record_unit(${name} librarytest "${A_DEPS}")
  else()
    df_record_unit(${name} test "${A_DEPS}")
  endif()
  add_executable(${name} ${A_SOURCES})
  add_dependencies(${name} df_include_check)
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gmock GTest::gtest_main df_warnings)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "DF_CONTENT_DIR=${PROJECT_SOURCE_DIR}/content" ${timeout})
  # The whole binary in one process as well (label "whole", run by `make test-whole`):
  # state one test leaves behind for the next shows only there, as each test of the
  # runs above has a process of its own.
  add_test(NAME ${name}.whole COMMAND ${name})
  set_tests_properties(${name}.whole PROPERTIES LABELS whole TIMEOUT 1200
    ENVIRONMENT "DF_CONTENT_DIR=${PROJECT_SOURCE_DIR}/content")
endfunction()

# df_executable(<name> SOURCES <files...> [DEPS <targets...>]) - lands in bin/.
function(df_executable name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  df_record_unit(${name} executable "${A_DEPS}")
  add_executable(${name} ${A_SOURCES})
  add_dependencies(${name} df_include_check)
  target_link_libraries(${name} PRIVATE ${A_DEPS} df_warnings)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
