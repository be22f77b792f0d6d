# The configuration sheet, the device page base, the TCP/IP, SNMP and SNMP
# Traps pages and their dialogs.
corvane_test(config_page_base_test FOLDER config TIER gui
  SOURCES page_base_test.cpp
  LIBS corvane_config corvane_ui_testing
  GUI)
