# Fuzz target of the discovery reply reader.
set(discovery_fuzz_corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/discovery_reply)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # The reader's own sources are built into the target, so the fuzzer sees
  # their coverage; the rest comes from the library uninstrumented.
  add_executable(fuzz_discovery_reply discovery_reply_fuzz.cpp
    ${PROJECT_SOURCE_DIR}/access/ip_print_server.cpp ${PROJECT_SOURCE_DIR}/access/print_server.cpp
    ${PROJECT_SOURCE_DIR}/access/discovery_datagram.cpp)
  target_compile_options(fuzz_discovery_reply PRIVATE ${CORVANE_WARNINGS} -fsanitize=fuzzer)
  target_link_options(fuzz_discovery_reply PRIVATE -fsanitize=fuzzer)
  target_link_libraries(fuzz_discovery_reply PRIVATE corvane_access)
  # A short bounded run; new inputs go to the build tree, the seeds stay as they are.
  set(discovery_fuzz_work ${CMAKE_BINARY_DIR}/fuzz-corpus/discovery_reply)
  file(MAKE_DIRECTORY ${discovery_fuzz_work})
  add_test(NAME fuzz_discovery_reply_run
    COMMAND fuzz_discovery_reply -runs=20000 -max_len=1024 ${discovery_fuzz_work} ${discovery_fuzz_corpus})
  set_tests_properties(fuzz_discovery_reply_run PROPERTIES LABELS "access;fuzz" TIMEOUT 300
    ENVIRONMENT "CORVANE_NET_SANDBOX=loopback;CORVANE_REGISTRY=${CMAKE_BINARY_DIR}/test-scratch/fuzz_discovery/registry.db")
endif()
add_executable(fuzz_discovery_reply_replay discovery_reply_fuzz.cpp discovery_replay_main.cpp)
target_compile_options(fuzz_discovery_reply_replay PRIVATE ${CORVANE_WARNINGS})
target_link_libraries(fuzz_discovery_reply_replay PRIVATE corvane_access)
add_test(NAME fuzz_discovery_reply_replay COMMAND fuzz_discovery_reply_replay ${discovery_fuzz_corpus})
set_tests_properties(fuzz_discovery_reply_replay PROPERTIES LABELS "access;fuzz" TIMEOUT 300
  ENVIRONMENT "CORVANE_NET_SANDBOX=loopback;CORVANE_REGISTRY=${CMAKE_BINARY_DIR}/test-scratch/fuzz_discovery/registry.db")
