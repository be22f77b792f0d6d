# NetWare files and configuration end to end.
corvane_test(netware_files_test FOLDER netware TIER unit
  SOURCES print_server_files_test.cpp bindery_admin_test.cpp nw_message_test.cpp
  LIBS corvane_sheet_pages corvane_netsim)
target_compile_definitions(netware_files_test PRIVATE
  NW_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data/netware_files")
add_dependencies(netware_files_test corvane_nwapi)
set_property(TEST netware_files_test APPEND PROPERTY ENVIRONMENT ${nw_standin_env})


corvane_test(netware_config_test FOLDER netware TIER e2e
  SOURCES netware_config_test.cpp
  LIBS corvane_sheet_pages corvane_netsim corvane_sim corvane_ui_testing)
target_compile_definitions(netware_config_test PRIVATE
  NW_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data/netware_files")
add_dependencies(netware_config_test corvane_nwapi)
set_property(TEST netware_config_test APPEND PROPERTY ENVIRONMENT ${nw_standin_env})
