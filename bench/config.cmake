# The configuration sheet's full load of a fully featured unit (the NetWare
# pages over a seeded stand-in NetWare world), beside the agent's own
# round-trip time.
if(TARGET corvane_sim AND TARGET corvane_config AND TARGET corvane_netware AND TARGET corvane_nwapi)
  corvane_bench(config_sheet_bench SOURCES config_sheet_bench.cpp round_trip.cpp ${PROJECT_SOURCE_DIR}/tests/support/loopback.cpp
    LIBS corvane_sheet_pages corvane_config corvane_netsim corvane_sim)
  add_dependencies(config_sheet_bench corvane_nwapi)
  target_compile_definitions(config_sheet_bench PRIVATE
    CORVANE_NWAPI_STANDIN="${CORVANE_STANDINS_DIR}/nwapi/libnwapi.so")
endif()
# Multi-unit configuration of a farm of simulated units, beside the agent's
# own round trip.
if(TARGET corvane_sim AND TARGET corvane_config)
  corvane_bench(multi_config_bench SOURCES multi_config_bench.cpp round_trip.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/loopback.cpp
    LIBS corvane_config corvane_sim)
endif()
# A configuration file of 12 MB and of 24 MB restored into the sheet of a
# simulated unit.
if(TARGET corvane_sim AND TARGET corvane_config)
  corvane_bench(restore_bench SOURCES restore_bench.cpp round_trip.cpp ${PROJECT_SOURCE_DIR}/tests/support/loopback.cpp
    LIBS corvane_config corvane_sim)
endif()
