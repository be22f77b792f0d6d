if(TARGET corvane_shell)
  corvane_test(shell_rules_test FOLDER shell TIER unit
    SOURCES shell_rules_test.cpp
    LIBS corvane_shell)
endif()
