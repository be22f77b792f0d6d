# Full read of a unit's groups, and Get round trips beside net-snmp's own.
find_library(CORVANE_NETSNMP_LIBRARY netsnmp)
if(TARGET corvane_sim AND CORVANE_NETSNMP_LIBRARY)
  corvane_bench(mib_bench SOURCES mib_bench.cpp round_trip.cpp ${PROJECT_SOURCE_DIR}/tests/support/loopback.cpp
    ${PROJECT_SOURCE_DIR}/tests/snmp/peer_process.cpp
    LIBS corvane_access corvane_sim ${CORVANE_NETSNMP_LIBRARY})
endif()
