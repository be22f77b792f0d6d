# The setup wizard and the multi-unit configuration.
corvane_test(config_wizard_test FOLDER config TIER e2e
  SOURCES wizard_test.cpp
  LIBS corvane_config corvane_access_ui corvane_ui_testing corvane_sim
  GUI)
corvane_test(config_wizard_model_test FOLDER config TIER e2e
  SOURCES wizard_model_test.cpp
  LIBS corvane_config corvane_sim)
corvane_test(config_multi_config_test FOLDER config TIER e2e
  SOURCES multi_config_test.cpp
  LIBS corvane_config corvane_ui_testing corvane_sim
  GUI)
target_compile_definitions(config_multi_config_test PRIVATE MULTI_CONFIG_DATA="${CMAKE_CURRENT_LIST_DIR}/data")
corvane_test(config_multi_config_interop_test FOLDER config TIER interop
  SOURCES multi_config_interop_test.cpp
  LIBS corvane_test_peer corvane_config corvane_sim)
