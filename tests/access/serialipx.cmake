# Serial and NetWare (IPX) searches against simulated units.
if(TARGET corvane_sim)
  corvane_test(access_serial_search_test FOLDER access TIER e2e
    SOURCES serial_search_test.cpp LIBS corvane_access corvane_sim)
endif()
corvane_test(access_spx_reply_test FOLDER access TIER unit
  SOURCES spx_reply_test.cpp LIBS corvane_access)
if(TARGET corvane_sim AND TARGET corvane_nwapi)
  corvane_test(access_netware_search_test FOLDER access TIER e2e
    SOURCES netware_search_test.cpp LIBS corvane_access corvane_sim corvane_netsim)
  add_dependencies(access_netware_search_test corvane_nwapi)
  set_property(TEST access_netware_search_test APPEND PROPERTY ENVIRONMENT
    "CORVANE_NWAPI=${CORVANE_STANDINS_DIR}/nwapi/libnwapi.so")
endif()
