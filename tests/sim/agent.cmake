# The simulator's SNMP agent: its codec, store and faults, its endpoints, and
# net-snmp's tools as a peer nobody here wrote.
add_library(corvane_test_agent_mib OBJECT ${CMAKE_CURRENT_LIST_DIR}/agent_test_mib.cpp)
target_compile_options(corvane_test_agent_mib PRIVATE ${CORVANE_WARNINGS})
target_link_libraries(corvane_test_agent_mib PUBLIC corvane_sim GTest::gtest)
corvane_test(sim_agent_test FOLDER sim TIER unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/agent_test.cpp
  LIBS corvane_test_agent_mib corvane_sim)
corvane_test(sim_agent_endpoint_test FOLDER sim TIER e2e
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/agent_endpoint_test.cpp
  LIBS corvane_test_agent_mib corvane_sim)
corvane_test(sim_agent_interop_test FOLDER sim TIER interop
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/agent_interop_test.cpp
  LIBS corvane_test_agent_mib corvane_sim)
