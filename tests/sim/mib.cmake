# The simulated unit's device MIB and its SNMP behaviour.
corvane_test(sim_device_mib_test FOLDER sim TIER unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/device_mib_test.cpp LIBS corvane_sim)
