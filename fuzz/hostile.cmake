# Fuzz target of the client layer and every MIB group against a hostile agent.
set(hostile_fuzz_corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/hostile_agent)
set(hostile_fuzz_env "CORVANE_NET_SANDBOX=loopback;CORVANE_REGISTRY=${CMAKE_BINARY_DIR}/test-scratch/fuzz_hostile_agent/registry.db")
add_executable(fuzz_hostile_agent_replay hostile_agent_fuzz.cpp discovery_replay_main.cpp)
target_compile_options(fuzz_hostile_agent_replay PRIVATE ${CORVANE_WARNINGS})
target_link_libraries(fuzz_hostile_agent_replay PRIVATE corvane_access)
add_test(NAME fuzz_hostile_agent_replay COMMAND fuzz_hostile_agent_replay ${hostile_fuzz_corpus})
set_tests_properties(fuzz_hostile_agent_replay PROPERTIES LABELS "access;fuzz" TIMEOUT 300
  ENVIRONMENT "${hostile_fuzz_env}")
