# The simulated units' serial line and IPX side.
if(TARGET corvane_sim)
  corvane_test(sim_links_test FOLDER sim TIER unit
    SOURCES links_test.cpp LIBS corvane_sim corvane_netsim corvane_platform_ipx corvane_platform_serial)
endif()
