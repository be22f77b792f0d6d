# The program itself on a virtual desktop (Xvfb and openbox, packages in
# cmake/apt/desktop.txt), driven through the X server; it skips itself where
# either is missing. One process, one desktop, a few tests.
find_library(CORVANE_X11_LIBRARY X11)
find_library(CORVANE_XTST_LIBRARY Xtst)
find_path(CORVANE_XTEST_INCLUDE X11/extensions/XTest.h)
if(TARGET corvane AND TARGET corvane_sim AND CORVANE_X11_LIBRARY AND CORVANE_XTST_LIBRARY
   AND CORVANE_XTEST_INCLUDE)
  corvane_test(shell_desktop_test FOLDER shell TIER desktop
    SOURCES desktop_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/x_desktop.cpp
            desktop_files_test.cpp
            desktop_store_test.cpp
            desktop_keys1_test.cpp
            desktop_keys2_test.cpp
            desktop_choice_test.cpp
    LIBS corvane_sim corvane_platform_registry corvane_test_peer
         ${CORVANE_XTST_LIBRARY} ${CORVANE_X11_LIBRARY})
  target_compile_definitions(shell_desktop_test PRIVATE CORVANE_APP="$<TARGET_FILE:corvane>")
  add_dependencies(shell_desktop_test corvane)
  # The program's start and its loops under the sanitizers on two cores, and
  # the cases that sit out the list's automatic refresh (about five minutes in
  # all on sixteen cores). It
  # runs alone, not beside the suite's other tests: with the cores starved the
  # window manager was seen to give a new sheet its focus only after the
  # test's waits, and that is not what this tier measures.
  set_tests_properties(shell_desktop_test PROPERTIES TIMEOUT 1200 RUN_SERIAL TRUE)
endif()
