if(TARGET corvane_shell_core)
  corvane_test(shell_search_list_factory_test FOLDER shell TIER unit
    SOURCES search_list_factory_test.cpp LIBS corvane_shell_core)
endif()
