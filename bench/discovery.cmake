# Subnet scan and broadcast pass against simulated farms on loopback.
if(TARGET corvane_sim)
  corvane_bench(discovery_bench SOURCES discovery_bench.cpp ${PROJECT_SOURCE_DIR}/tests/support/loopback.cpp
    LIBS corvane_access corvane_sim)
endif()
