# Error report and log, device-access lists, network environment.
corvane_test(access_error_report_test FOLDER access TIER unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/error_report_test.cpp
  LIBS corvane_access)

corvane_test(access_list_test FOLDER access TIER unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/access_list_test.cpp
  LIBS corvane_access)

corvane_test(access_error_box_test FOLDER access TIER gui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/error_box_test.cpp
  LIBS corvane_access_ui corvane_ui_testing
  GUI)
