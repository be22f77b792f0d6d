# The VINES MIB groups: against the simulator and against net-snmp's agent.
corvane_test(access_vines_groups_test FOLDER access TIER e2e
  SOURCES vines_groups_test.cpp LIBS corvane_access corvane_sim)
target_compile_definitions(access_vines_groups_test PRIVATE
  VINES_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/vines")
corvane_test(access_vines_interop_test FOLDER access TIER interop
  SOURCES vines_interop_test.cpp
  LIBS corvane_test_peer corvane_access corvane_sim)
