# The simulator's SNMP agent: its codec, store and faults, its endpoints, and
# net-snmp's tools as a peer nobody here wrote.
corvane_test(sim_agent_test FOLDER sim TIER unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/agent_test.cpp ${CMAKE_CURRENT_LIST_DIR}/agent_test_mib.cpp
  LIBS corvane_sim)
corvane_test(sim_agent_endpoint_test FOLDER sim TIER e2e
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/agent_endpoint_test.cpp ${CMAKE_CURRENT_LIST_DIR}/agent_test_mib.cpp
  LIBS corvane_sim)
corvane_test(sim_agent_interop_test FOLDER sim TIER interop
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/agent_interop_test.cpp ${CMAKE_CURRENT_LIST_DIR}/agent_test_mib.cpp
  LIBS corvane_sim)
