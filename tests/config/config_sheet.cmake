# The configuration sheet, the device page base, the TCP/IP, SNMP and SNMP
# Traps pages and their dialogs.
corvane_test(config_page_base_test FOLDER config TIER gui
  SOURCES page_base_test.cpp
  LIBS corvane_config corvane_ui_testing
  GUI)
corvane_test(config_sheet_test FOLDER config TIER e2e
  SOURCES config_sheet_test.cpp adv_tcp_ip_dlg_test.cpp
  LIBS corvane_config corvane_ui_testing corvane_sim
  GUI)
corvane_test(config_page_models_test FOLDER config TIER e2e
  SOURCES page_models_test.cpp
  LIBS corvane_config corvane_sim)
corvane_test(config_sheet_e2e_test FOLDER config TIER e2e
  SOURCES sheet_e2e_test.cpp
  LIBS corvane_test_peer corvane_config corvane_access_ui corvane_ui_testing corvane_sim
  GUI)
corvane_test(config_sheet_interop_test FOLDER config TIER interop
  SOURCES sheet_interop_test.cpp
  LIBS corvane_test_peer corvane_config corvane_sim
  GUI)
corvane_test(config_sheet_layout_walk_test FOLDER config TIER gui
  SOURCES sheet_layout_walk_test.cpp
  LIBS corvane_config corvane_ui_testing
  GUI)
if(TARGET corvane_netware AND TARGET corvane_netsim AND TARGET corvane_nwapi)
  corvane_test(config_sheet_order_test FOLDER config TIER e2e
    SOURCES sheet_order_test.cpp
    LIBS corvane_sheet_pages corvane_config corvane_netsim corvane_sim corvane_ui_testing
    GUI)
  add_dependencies(config_sheet_order_test corvane_nwapi)
  set_property(TEST config_sheet_order_test APPEND PROPERTY ENVIRONMENT
    "CORVANE_NWAPI=${CORVANE_STANDINS_DIR}/nwapi/libnwapi.so")
  corvane_test(config_sheet_octets_test FOLDER config TIER e2e
    SOURCES sheet_octets_test.cpp
    LIBS corvane_test_peer corvane_sheet_pages corvane_config corvane_netsim corvane_sim corvane_ui_testing
    GUI)
  add_dependencies(config_sheet_octets_test corvane_nwapi)
  set_property(TEST config_sheet_octets_test APPEND PROPERTY ENVIRONMENT
    "CORVANE_NWAPI=${CORVANE_STANDINS_DIR}/nwapi/libnwapi.so")
endif()
