# NetWare paths through the client's mapping, against the stand-in library.
corvane_test(netpath_test FOLDER platform TIER unit
  SOURCES network_file_test.cpp LIBS corvane_access corvane_netsim corvane_platform_netpath)
add_dependencies(netpath_test corvane_nwapi)
set_property(TEST netpath_test APPEND PROPERTY ENVIRONMENT
  "CORVANE_NWAPI=${CORVANE_STANDINS_DIR}/nwapi/libnwapi.so")
