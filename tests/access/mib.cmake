# SNMP client layer, MIB groups and configuration files.
corvane_test(access_mib_values_test FOLDER access TIER unit
  SOURCES mib_values_test.cpp LIBS corvane_access)
corvane_test(access_mib_session_test FOLDER access TIER e2e
  SOURCES mib_session_test.cpp LIBS corvane_access corvane_sim)
corvane_test(access_mib_groups_test FOLDER access TIER e2e
  SOURCES mib_groups_test.cpp LIBS corvane_access corvane_sim)
