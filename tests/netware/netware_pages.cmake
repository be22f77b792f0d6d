# The NetWare and NetWare Bindery pages and their dialogs.
corvane_test(netware_page_models_test FOLDER netware TIER e2e
  SOURCES netware_page_models_test.cpp bindery_page_model_test.cpp
  LIBS corvane_netware corvane_netsim corvane_sim corvane_ui_testing)
target_compile_definitions(netware_page_models_test PRIVATE
  NW_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data/netware_files")
add_dependencies(netware_page_models_test corvane_nwapi)
set_property(TEST netware_page_models_test APPEND PROPERTY ENVIRONMENT ${nw_standin_env})

corvane_test(netware_pages_gui_test FOLDER netware TIER gui GUI
  SOURCES netware_pages_gui_test.cpp
  LIBS corvane_netware corvane_netsim corvane_sim corvane_ui_testing)
target_compile_definitions(netware_pages_gui_test PRIVATE
  NW_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data/netware_files")
add_dependencies(netware_pages_gui_test corvane_nwapi)
set_property(TEST netware_pages_gui_test APPEND PROPERTY ENVIRONMENT ${nw_standin_env})
