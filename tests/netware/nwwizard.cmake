# The setup wizard's NetWare page: its trees, dialogs and page against the
# stand-in client's seeded world and simulated units.
corvane_test(nw_wizard_test FOLDER netware TIER e2e
  SOURCES nw_wizard_trees_test.cpp nw_wizard_dialogs_test.cpp wz_netware_test.cpp
    wz_netware_page_test.cpp nw_wizard_layout_test.cpp
  LIBS corvane_sheet_pages corvane_netsim corvane_sim corvane_ui_testing
  GUI)
add_dependencies(nw_wizard_test corvane_nwapi)
set_property(TEST nw_wizard_test APPEND PROPERTY ENVIRONMENT
  "CORVANE_NWAPI=${CORVANE_STANDINS_DIR}/nwapi/libnwapi.so")
target_compile_definitions(nw_wizard_test PRIVATE
  NW_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data/netware_files")
