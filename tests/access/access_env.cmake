# Error report and log, device-access lists, network environment.
corvane_test(access_error_report_test FOLDER access TIER unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/error_report_test.cpp
  LIBS corvane_access)

corvane_test(access_list_test FOLDER access TIER unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/access_list_test.cpp
  LIBS corvane_access SQLite::SQLite3)

corvane_test(access_error_box_test FOLDER access TIER gui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/error_box_test.cpp
  LIBS corvane_access_ui corvane_ui_testing
  GUI)

# The environment without client libraries, and with the small test libraries
# of the NetWare binding and the VINES wrapper (built in nw_binding.cmake).
set(netinfo_libs ${CMAKE_CURRENT_BINARY_DIR}/clientlibs)
corvane_test(access_network_info_test FOLDER access TIER unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/network_info_test.cpp
  LIBS corvane_access)
set_property(TEST access_network_info_test APPEND PROPERTY ENVIRONMENT
  "CORVANE_NWAPI=${netinfo_libs}/none;CORVANE_VNSAPI=${netinfo_libs}/none")
corvane_test(access_network_info_clients_test FOLDER access TIER unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/network_info_test.cpp
  LIBS corvane_access)
target_compile_definitions(access_network_info_clients_test PRIVATE NETINFO_TEST_CLIENTS)
add_dependencies(access_network_info_clients_test nwtest_full vnstest_full)
set_property(TEST access_network_info_clients_test APPEND PROPERTY ENVIRONMENT
  "CORVANE_NWAPI=${netinfo_libs}/nw_full;CORVANE_VNSAPI=${netinfo_libs}/vns_full")

corvane_test(access_network_info_dlg_test FOLDER access TIER gui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/network_info_dlg_test.cpp
  LIBS corvane_access_ui corvane_ui_testing
  GUI)
set_property(TEST access_network_info_dlg_test APPEND PROPERTY ENVIRONMENT
  "CORVANE_NWAPI=${netinfo_libs}/none;CORVANE_VNSAPI=${netinfo_libs}/none")

corvane_test(access_layout_walk_test FOLDER access TIER gui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/layout_walk_test.cpp
  LIBS corvane_access_ui corvane_ui_testing
  GUI)
set_property(TEST access_layout_walk_test APPEND PROPERTY ENVIRONMENT
  "CORVANE_NWAPI=${netinfo_libs}/none;CORVANE_VNSAPI=${netinfo_libs}/none")
