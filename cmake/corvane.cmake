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

# A test program's own files are compiled for a quick build in the optimised
# configurations too: the code they test keeps the configuration's flags.
set(CORVANE_TEST_OPTIONS $<$<NOT:$<CONFIG:Debug>>:-O1>)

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
  target_compile_options(${name} PRIVATE ${CORVANE_WARNINGS} ${CORVANE_TEST_OPTIONS})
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
  target_compile_options(${name} PRIVATE ${CORVANE_WARNINGS} ${CORVANE_TEST_OPTIONS})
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

# Precompiled headers. Most of what a file of ours compiles is the standard
# library's, Qt's and GoogleTest's headers, so each target reuses one of four
# headers precompiled once: with or without Qt, with or without GoogleTest,
# as its compile sees them (a header is only used with the flags and defines
# it was made with, and Qt brings -fPIC and defines of its own).
if(CORVANE_FUZZ_SUBBUILD)
  option(CORVANE_PCH "Precompile the standard, Qt and GoogleTest headers" OFF)
else()
  option(CORVANE_PCH "Precompile the standard, Qt and GoogleTest headers" ON)
endif()

set(CORVANE_PCH_STD <algorithm> <array> <atomic> <chrono> <condition_variable> <cstdint>
    <cstdio> <cstring> <deque> <functional> <map> <memory> <mutex> <optional> <set>
    <sstream> <string> <thread> <unordered_map> <unordered_set> <utility> <vector>)
set(CORVANE_PCH_QTCORE <QtCore/QObject> <QtCore/QString> <QtCore/QPointer> <QtCore/QTimer>
    <QtCore/QCoreApplication> <QtCore/QEvent>)
set(CORVANE_PCH_QTGUI <QtGui/QKeyEvent> <QtGui/QMouseEvent> <QtGui/QPainter> <QtGui/QPixmap>)
set(CORVANE_PCH_QTWIDGETS <QtWidgets/QApplication> <QtWidgets/QWidget>
    <QtWidgets/QDialog> <QtWidgets/QLabel> <QtWidgets/QLineEdit> <QtWidgets/QPushButton>
    <QtWidgets/QComboBox> <QtWidgets/QListWidget> <QtWidgets/QTreeWidget>
    <QtWidgets/QBoxLayout> <QtWidgets/QMenu> <QtWidgets/QStyle>)
set(CORVANE_PCH_GTEST <gtest/gtest.h> <gmock/gmock.h>)

# What a target's compile sees of a library: its own links, and through
# them their interface links (a static library's private links are link-only).
function(_corvane_pch_sees target pattern out)
  set(seen OFF)
  set(queue "")
  get_target_property(direct ${target} LINK_LIBRARIES)
  if(direct)
    list(APPEND queue ${direct})
  endif()
  set(visited "")
  while(queue)
    list(POP_FRONT queue dep)
    if(dep MATCHES "^\\$<" OR dep IN_LIST visited)
      continue()
    endif()
    list(APPEND visited ${dep})
    if(dep MATCHES "${pattern}")
      set(seen ON)
      break()
    endif()
    if(TARGET ${dep})
      get_target_property(alias ${dep} ALIASED_TARGET)
      if(alias)
        list(APPEND queue ${alias})
      endif()
      get_target_property(iface ${dep} INTERFACE_LINK_LIBRARIES)
      if(iface)
        list(APPEND queue ${iface})
      endif()
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(_corvane_pch_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _corvane_pch_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Called once every target exists.
function(corvane_apply_pch)
  if(NOT CORVANE_PCH)
    return()
  endif()
  set(dummy ${CMAKE_BINARY_DIR}/corvane_pch.cpp)
  file(WRITE ${dummy} "// The object that carries a precompiled header.\n")
  _corvane_pch_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    # Shared objects and what goes into them are compiled position-independent
    # on their own terms.
    get_target_property(pic ${target} POSITION_INDEPENDENT_CODE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" OR pic)
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    set(cxx OFF)
    foreach(s ${sources})
      if(s MATCHES "\\.cpp$")
        set(cxx ON)
      endif()
    endforeach()
    if(NOT cxx)
      continue()
    endif()
    # Qt's headers are only used with the defines of the modules they were
    # made with: one header for each level of Qt a target sees.
    set(qt "")
    foreach(module Widgets Gui Core)
      _corvane_pch_sees(${target} "^Qt6::${module}$" seen)
      if(seen)
        set(qt ${module})
        break()
      endif()
    endforeach()
    set(gtest OFF)
    if(TARGET GTest::gtest)
      _corvane_pch_sees(${target} "^GTest::" gtest)
    endif()
    set(holder corvane_pch)
    set(headers ${CORVANE_PCH_STD})
    set(links "")
    if(gtest)
      string(APPEND holder _gtest)
      list(APPEND headers ${CORVANE_PCH_GTEST})
      list(APPEND links GTest::gtest GTest::gmock)
    endif()
    if(qt)
      string(TOLOWER ${qt} level)
      string(APPEND holder _qt${level})
      list(APPEND headers ${CORVANE_PCH_QTCORE})
      if(NOT qt STREQUAL "Core")
        list(APPEND headers ${CORVANE_PCH_QTGUI})
      endif()
      if(qt STREQUAL "Widgets")
        list(APPEND headers ${CORVANE_PCH_QTWIDGETS})
      endif()
      list(APPEND links Qt6::${qt})
    endif()
    if(NOT TARGET ${holder})
      add_library(${holder} STATIC ${dummy})
      target_link_libraries(${holder} PRIVATE ${links})
      target_precompile_headers(${holder} PRIVATE ${headers})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${holder})
    # g++ 12 loses the system-header mark of libstdc++'s code inlined from a
    # precompiled header, and its optimiser's false bounds reports in that
    # code then show (fixed in g++ 13).
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13
       AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
      target_compile_options(${target} PRIVATE -Wno-stringop-overflow -Wno-array-bounds)
    endif()
    # A header that cannot be used is said so, not silently parsed again.
    target_compile_options(${target} PRIVATE -Winvalid-pch -Wno-error=invalid-pch)
  endforeach()
endfunction()
