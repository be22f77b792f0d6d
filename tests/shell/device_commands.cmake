if(TARGET corvane_shell)
  corvane_test(shell_device_commands_test FOLDER shell TIER unit GUI
    SOURCES device_commands_test.cpp
    LIBS corvane_shell corvane_ui_testing)
endif()
