if(TARGET corvane_shell)
  corvane_test(shell_options_test FOLDER shell TIER gui GUI
    SOURCES legacy_import_test.cpp options_sheet_test.cpp options_app_test.cpp
    LIBS corvane_shell corvane_ui_testing corvane_sim)
endif()
