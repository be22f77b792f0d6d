# SNMP client layer, MIB groups and configuration files.
corvane_test(access_mib_values_test FOLDER access TIER unit
  SOURCES mib_values_test.cpp LIBS corvane_access)
corvane_test(access_mib_session_test FOLDER access TIER e2e
  SOURCES mib_session_test.cpp LIBS corvane_access corvane_sim)
corvane_test(access_mib_groups_test FOLDER access TIER e2e
  SOURCES mib_groups_test.cpp LIBS corvane_access corvane_sim)
corvane_test(access_mib_file_test FOLDER access TIER e2e
  SOURCES mib_file_test.cpp LIBS corvane_access corvane_sim)
target_compile_definitions(access_mib_file_test PRIVATE
  MIB_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/mib")
corvane_test(access_mib_interop_test FOLDER access TIER interop
  SOURCES mib_interop_test.cpp
  LIBS corvane_test_peer corvane_access corvane_sim)
corvane_test(access_mib_printer_ids_test FOLDER access TIER e2e
  SOURCES mib_printer_ids_test.cpp LIBS corvane_access corvane_sim)
