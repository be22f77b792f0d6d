# The diagnostics sheet, its status pages, the status report and the PJL page.
set(diag_dir ${CMAKE_CURRENT_LIST_DIR})
corvane_test(config_diagnostics_text_test FOLDER config TIER unit
  SOURCES ${diag_dir}/diagnostics_text_test.cpp LIBS corvane_config)
corvane_test(config_diagnostics_format_test FOLDER config TIER e2e
  SOURCES ${diag_dir}/diagnostics_format_test.cpp LIBS corvane_config corvane_sim)
corvane_test(config_diagnostics_pjl_test FOLDER config TIER e2e
  SOURCES ${diag_dir}/diagnostics_pjl_test.cpp LIBS corvane_config corvane_sim corvane_ui_testing)
corvane_test(config_diagnostics_sheet_test FOLDER config TIER gui GUI
  SOURCES ${diag_dir}/diagnostics_sheet_test.cpp LIBS corvane_config corvane_sim corvane_ui_testing)
target_compile_definitions(config_diagnostics_sheet_test PRIVATE DIAGNOSTICS_DATA="${diag_dir}/data")
corvane_test(config_diagnostics_interop_test FOLDER config TIER interop
  SOURCES ${diag_dir}/diagnostics_interop_test.cpp
  LIBS corvane_test_peer corvane_config corvane_sim)
