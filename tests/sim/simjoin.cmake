# One simulated unit with its discovery and SNMP faces, seen through the
# program's own access layer.
if(TARGET corvane_sim AND TARGET corvane_access)
  corvane_test(sim_joined_unit_test FOLDER sim TIER e2e
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/joined_unit_test.cpp LIBS corvane_access corvane_sim)
endif()
