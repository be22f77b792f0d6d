# Shared build rules for the project's own targets.

set(CORVANE_WARNINGS -Wall -Wextra)
# g++ 12's optimiser reports memcpy overlaps that cannot happen inside
# libstdc++'s own string concatenation (fixed in g++ 13); off in its optimised
# builds so they stay warning-free. The Debug test build keeps the warning.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13
   AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  list(APPEND CORVANE_WARNINGS -Wno-restrict)
endif()
if(CORVANE_WERROR)
  list(APPEND CORVANE_WARNINGS -Werror)
  # The same optimiser's bounds reports in libstdc++'s vector code: shown, not fatal.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13
     AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    list(APPEND CORVANE_WARNINGS -Wno-error=array-bounds -Wno-error=stringop-overflow)
  endif()
endif()

# The clang sub-build of the fuzz targets (fuzz/CMakeLists.txt): every
# library carries the fuzzer's coverage, so a run sees into the readers.
if(CORVANE_FUZZ_SUBBUILD)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# corvane_library(<name> SOURCES ... [DEPS ...] [PUBLIC_DEPS ...])
function(corvane_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${CORVANE_WARNINGS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_PUBLIC_DEPS} PRIVATE ${A_DEPS})
endfunction()

# corvane_test(<name> FOLDER <folder> TIER <tier> SOURCES ... [LIBS ...] [GUI])
# Every test runs with the send guard on, offscreen Qt on an 800x600 screen
# (the smallest a window must fit), and its own scratch
# folder for the registry and the XDG folders.
function(corvane_test name)
  cmake_parse_arguments(A "GUI" "FOLDER;TIER" "SOURCES;LIBS" ${ARGN})
  if(NOT A_FOLDER OR NOT A_TIER)
    message(FATAL_ERROR "corvane_test(${name}) needs FOLDER and TIER")
  endif()
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${CORVANE_WARNINGS})
  if(A_GUI)
    target_link_libraries(${name} PRIVATE ${A_LIBS} corvane_test_main_qt)
  else()
    target_link_libraries(${name} PRIVATE ${A_LIBS} corvane_test_main)
  endif()
  set(scratch ${CMAKE_BINARY_DIR}/test-scratch/${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    LABELS "${A_FOLDER};${A_TIER}"
    TIMEOUT 300
    ENVIRONMENT "CORVANE_NET_SANDBOX=loopback;QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/support/offscreen_800x600.json;CORVANE_TEST_SCRATCH=${scratch};CORVANE_REGISTRY=${scratch}/registry.db;XDG_CONFIG_HOME=${scratch}/config;XDG_DATA_HOME=${scratch}/data;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

# corvane_xvfb_test(<name> SOURCES ... [LIBS ...] [SCREEN WxHxD] [ENV ...])
# A window test under a virtual X server (package xvfb) with the xcb
# platform; without xvfb-run it runs offscreen (and the test skips itself).
function(corvane_xvfb_test name)
  cmake_parse_arguments(A "" "SCREEN" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT A_SCREEN)
    set(A_SCREEN 1024x768x24)
  endif()
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${CORVANE_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_LIBS} corvane_test_main_qt)
  find_program(CORVANE_XVFB_RUN xvfb-run)
  set(scratch ${CMAKE_BINARY_DIR}/test-scratch/${name})
  if(CORVANE_XVFB_RUN)
    add_test(NAME ${name} COMMAND ${CORVANE_XVFB_RUN} -a -s "-screen 0 ${A_SCREEN}" $<TARGET_FILE:${name}>)
    set(platform xcb)
  else()
    add_test(NAME ${name} COMMAND ${name})
    set(platform offscreen)
  endif()
  list(JOIN A_ENV ";" extra)
  set_tests_properties(${name} PROPERTIES
    LABELS "shell;gui"
    TIMEOUT 300
    ENVIRONMENT "CORVANE_NET_SANDBOX=loopback;QT_QPA_PLATFORM=${platform};CORVANE_TEST_SCRATCH=${scratch};CORVANE_REGISTRY=${scratch}/registry.db;XDG_CONFIG_HOME=${scratch}/config;XDG_DATA_HOME=${scratch}/data;${extra};ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/lsan_xcb.supp;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()
