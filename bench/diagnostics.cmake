# ReadStatus of the diagnostics sheet against a simulated unit with a long
# connection table, beside the agent's round trip.
if(TARGET corvane_config AND TARGET corvane_sim)
  corvane_bench(diagnostics_bench SOURCES diagnostics_bench.cpp round_trip.cpp ${PROJECT_SOURCE_DIR}/tests/support/loopback.cpp
    LIBS corvane_config corvane_sim)
endif()
