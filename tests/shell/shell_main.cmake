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
  corvane_xvfb_test(shell_screenshot_test SOURCES shell_screenshot_test.cpp
    LIBS corvane_shell corvane_ui_testing corvane_sim
    ENV CORVANE_TEST_ARTEFACTS=${CMAKE_BINARY_DIR}/test-artefacts/shell)
endif()
if(TARGET corvane_shell)
  corvane_test(shell_store_test FOLDER shell TIER gui GUI
    SOURCES store_problems_test.cpp
    LIBS corvane_shell corvane_ui_testing corvane_sim SQLite::SQLite3)
endif()
