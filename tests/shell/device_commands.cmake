if(TARGET corvane_shell)
  corvane_test(shell_device_commands_test FOLDER shell TIER unit GUI
    SOURCES device_commands_test.cpp
    LIBS corvane_shell corvane_ui_testing)
  corvane_test(shell_device_commands_e2e_test FOLDER shell TIER e2e GUI
    SOURCES device_commands_e2e_test.cpp
    LIBS corvane_shell corvane_access_ui corvane_ui_testing corvane_sim)
  target_compile_definitions(shell_device_commands_e2e_test PRIVATE
    CORVANE_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
endif()

# The alert utility found through the X server, under a virtual X server.
find_library(CORVANE_XCB_LIBRARY xcb)
if(TARGET corvane_shell AND CORVANE_XCB_LIBRARY)
  corvane_xvfb_test(shell_alert_window_test SOURCES alert_window_test.cpp SCREEN 640x480x24
    LIBS corvane_shell corvane_ui_testing ${CORVANE_XCB_LIBRARY})
endif()

if(TARGET corvane_shell)
  corvane_test(shell_device_commands_interop_test FOLDER shell TIER interop GUI
    SOURCES device_commands_interop_test.cpp
    LIBS corvane_test_peer corvane_shell corvane_ui_testing)
endif()

# NetWare views over the IPX hub with a seeded bindery, serial views over virtual COM ports.
if(TARGET corvane_shell AND TARGET corvane_nwapi)
  corvane_test(shell_device_commands_links_test FOLDER shell TIER e2e GUI
    SOURCES device_commands_links_test.cpp
    LIBS corvane_shell corvane_ui_testing corvane_sim corvane_netsim)
  target_compile_definitions(shell_device_commands_links_test PRIVATE
    CORVANE_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  add_dependencies(shell_device_commands_links_test corvane_nwapi)
  set_property(TEST shell_device_commands_links_test APPEND PROPERTY ENVIRONMENT
    "CORVANE_NWAPI=${CORVANE_STANDINS_DIR}/nwapi/libnwapi.so")
endif()
