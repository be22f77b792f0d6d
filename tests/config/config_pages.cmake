# The Output Port, Protocols, EtherTalk and Token Ring pages, the Reset and
# IP address dialogs: their models without widgets, the restore-defaults
# group, and the pages and dialogs end to end against the simulator.
if(TARGET corvane_access AND TARGET corvane_sim)
  corvane_test(config_restore_defaults_test FOLDER config TIER e2e
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/restore_defaults_test.cpp LIBS corvane_access corvane_sim)
endif()
if(TARGET corvane_config AND TARGET corvane_sim)
  corvane_test(config_pages_model_test FOLDER config TIER unit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/output_port_model_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/protocol_pages_model_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/reset_ip_model_test.cpp
    LIBS corvane_config corvane_sim)
  corvane_test(config_pages_e2e_test FOLDER config TIER e2e
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/config_pages_e2e_test.cpp
    LIBS corvane_config corvane_ui_testing corvane_sim GUI)
endif()
if(TARGET corvane_config AND TARGET corvane_sim)
  corvane_test(config_layout_walk_test FOLDER config TIER gui
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/layout_walk_test.cpp
    LIBS corvane_config corvane_ui_testing corvane_sim GUI)
endif()
