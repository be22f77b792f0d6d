# The NetWare and NetWare Bindery pages and their dialogs.
corvane_test(netware_page_models_test FOLDER netware TIER e2e
  SOURCES netware_page_models_test.cpp bindery_page_model_test.cpp
  LIBS corvane_sheet_pages corvane_netsim corvane_sim corvane_ui_testing)
target_compile_definitions(netware_page_models_test PRIVATE
  NW_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data/netware_files")
add_dependencies(netware_page_models_test corvane_nwapi)
set_property(TEST netware_page_models_test APPEND PROPERTY ENVIRONMENT ${nw_standin_env})

find_package(Qt6 6.4 REQUIRED COMPONENTS Test)
corvane_test(netware_pages_gui_test FOLDER netware TIER gui GUI
  SOURCES netware_pages_gui_test.cpp netware_sheet_flows_test.cpp netware_look_table_test.cpp
  LIBS corvane_sheet_pages corvane_netsim corvane_sim corvane_ui_testing Qt6::Test)
target_compile_definitions(netware_pages_gui_test PRIVATE
  NW_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data/netware_files")
add_dependencies(netware_pages_gui_test corvane_nwapi corvane_help)
# Its help test reads the pages the build puts beside the program.
target_compile_definitions(netware_pages_gui_test PRIVATE CORVANE_HELP_DIR="${CORVANE_HELP_DIR}")
set_property(TEST netware_pages_gui_test APPEND PROPERTY ENVIRONMENT ${nw_standin_env})

# The pages' pictures come from a virtual X server (package xvfb) and are kept
# in test-artefacts/netware. Without xvfb-run the test runs offscreen and skips.
add_executable(netware_screenshot_test netware_screenshot_test.cpp)
target_compile_options(netware_screenshot_test PRIVATE ${CORVANE_WARNINGS})
target_link_libraries(netware_screenshot_test PRIVATE corvane_sheet_pages corvane_netsim corvane_sim corvane_ui_testing
                      corvane_test_main_qt)
target_compile_definitions(netware_screenshot_test PRIVATE
  NW_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data/netware_files")
add_dependencies(netware_screenshot_test corvane_nwapi)
find_program(CORVANE_XVFB_RUN xvfb-run)
set(nw_shot_scratch ${CMAKE_BINARY_DIR}/test-scratch/netware_screenshot_test)
if(CORVANE_XVFB_RUN)
  add_test(NAME netware_screenshot_test
           COMMAND ${CORVANE_XVFB_RUN} -a -s "-screen 0 1024x768x24" $<TARGET_FILE:netware_screenshot_test>)
  set(nw_shot_platform xcb)
else()
  add_test(NAME netware_screenshot_test COMMAND netware_screenshot_test)
  set(nw_shot_platform offscreen)
endif()
set_tests_properties(netware_screenshot_test PROPERTIES
  LABELS "netware;gui"
  TIMEOUT 300
  ENVIRONMENT "${nw_standin_env};CORVANE_NET_SANDBOX=loopback;QT_QPA_PLATFORM=${nw_shot_platform};CORVANE_TEST_SCRATCH=${nw_shot_scratch};CORVANE_REGISTRY=${nw_shot_scratch}/registry.db;XDG_CONFIG_HOME=${nw_shot_scratch}/config;XDG_DATA_HOME=${nw_shot_scratch}/data;CORVANE_TEST_ARTEFACTS=${CMAKE_BINARY_DIR}/test-artefacts/netware;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/shell/lsan_xcb.supp;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
