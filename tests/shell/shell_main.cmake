if(TARGET corvane_shell)
  corvane_test(shell_rules_test FOLDER shell TIER unit
    SOURCES shell_rules_test.cpp
    LIBS corvane_shell)
endif()
if(TARGET corvane_shell)
  corvane_test(app_view_manager_test FOLDER shell TIER unit
    SOURCES app_view_manager_test.cpp
    LIBS corvane_shell corvane_ui_testing corvane_sim)
endif()
if(TARGET corvane_shell)
  find_package(Qt6 6.4 REQUIRED COMPONENTS Test)
  corvane_test(shell_search_e2e_test FOLDER shell TIER e2e GUI
    SOURCES shell_search_e2e_test.cpp
    LIBS corvane_shell corvane_ui_testing corvane_sim Qt6::Test)
endif()
if(TARGET corvane_shell)
  corvane_test(shell_frame_test FOLDER shell TIER gui GUI
    SOURCES shell_frame_test.cpp
    LIBS corvane_shell corvane_ui_testing corvane_sim Qt6::Test)
endif()

# The screenshot runs under a virtual X server (package xvfb); the picture is
# kept in test-artefacts/shell. Without xvfb-run it runs offscreen and skips.
if(TARGET corvane_shell)
  add_executable(shell_screenshot_test shell_screenshot_test.cpp)
  target_compile_options(shell_screenshot_test PRIVATE ${CORVANE_WARNINGS})
  target_link_libraries(shell_screenshot_test PRIVATE corvane_shell corvane_ui_testing corvane_sim
                        corvane_test_main_qt)
  find_program(CORVANE_XVFB_RUN xvfb-run)
  set(scratch ${CMAKE_BINARY_DIR}/test-scratch/shell_screenshot_test)
  if(CORVANE_XVFB_RUN)
    add_test(NAME shell_screenshot_test
             COMMAND ${CORVANE_XVFB_RUN} -a -s "-screen 0 1024x768x24" $<TARGET_FILE:shell_screenshot_test>)
    set(platform xcb)
  else()
    add_test(NAME shell_screenshot_test COMMAND shell_screenshot_test)
    set(platform offscreen)
  endif()
  set_tests_properties(shell_screenshot_test PROPERTIES
    LABELS "shell;gui"
    TIMEOUT 300
    ENVIRONMENT "CORVANE_NET_SANDBOX=loopback;QT_QPA_PLATFORM=${platform};CORVANE_TEST_SCRATCH=${scratch};CORVANE_REGISTRY=${scratch}/registry.db;XDG_CONFIG_HOME=${scratch}/config;XDG_DATA_HOME=${scratch}/data;CORVANE_TEST_ARTEFACTS=${CMAKE_BINARY_DIR}/test-artefacts/shell;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/lsan_xcb.supp;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()
