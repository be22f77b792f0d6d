# Serial and NetWare (IPX) searches against simulated units.
if(TARGET corvane_sim)
  corvane_test(access_serial_search_test FOLDER access TIER e2e
    SOURCES serial_search_test.cpp LIBS corvane_access corvane_sim)
endif()
