# The Output Port, Protocols, EtherTalk and Token Ring pages, the Reset and
# IP address dialogs: their models without widgets, the restore-defaults
# group, and the pages and dialogs end to end against the simulator.
if(TARGET corvane_access AND TARGET corvane_sim)
  corvane_test(config_restore_defaults_test FOLDER config TIER e2e
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/restore_defaults_test.cpp LIBS corvane_access corvane_sim)
endif()
