# The simulated print servers' discovery side.
if(TARGET corvane_sim)
  corvane_test(sim_discovery_test FOLDER sim TIER unit
    SOURCES discovery_sim_test.cpp LIBS corvane_sim corvane_platform_net)
endif()
