# The setup wizard and the multi-unit configuration.
corvane_test(config_wizard_test FOLDER config TIER e2e
  SOURCES wizard_test.cpp
  LIBS corvane_config corvane_ui_testing corvane_sim
  GUI)
