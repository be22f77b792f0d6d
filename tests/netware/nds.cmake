# The NDS page, its object dialogs and their models against the stand-in
# client's seeded directory and simulated units.
corvane_test(nds_test FOLDER netware TIER e2e
  SOURCES nds_dialogs_test.cpp nds_printer_ops_test.cpp nds_page_test.cpp nds_sheet_test.cpp
  LIBS corvane_sheet_pages corvane_netsim corvane_sim corvane_ui_testing
  GUI)
add_dependencies(nds_test corvane_nwapi)
set_property(TEST nds_test APPEND PROPERTY ENVIRONMENT
  "CORVANE_NWAPI=${CORVANE_STANDINS_DIR}/nwapi/libnwapi.so")
