if(TARGET corvane_shell_core)
  corvane_test(views_core_test FOLDER shell TIER unit
    SOURCES view_node_test.cpp view_settings_test.cpp device_rows_test.cpp
    LIBS corvane_shell_core)
  target_compile_definitions(views_core_test PRIVATE
    CORVANE_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
endif()
