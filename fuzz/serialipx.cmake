# Fuzz targets of the SAP and SPX reply readers.
foreach(target sap_reply spx_reply)
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${target})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # The readers' source is built into the target, so the fuzzer sees its coverage.
    add_executable(fuzz_${target} ${target}_fuzz.cpp ${PROJECT_SOURCE_DIR}/access/spx_reply.cpp)
    target_compile_options(fuzz_${target} PRIVATE ${CORVANE_WARNINGS} -fsanitize=fuzzer)
    target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz_${target} PRIVATE corvane_access)
    set(work ${CMAKE_BINARY_DIR}/fuzz-corpus/${target})
    file(MAKE_DIRECTORY ${work})
    add_test(NAME fuzz_${target}_run COMMAND fuzz_${target} -runs=20000 -max_len=600 ${work} ${corpus})
    set_tests_properties(fuzz_${target}_run PROPERTIES LABELS "access;fuzz" TIMEOUT 300
      ENVIRONMENT "CORVANE_NET_SANDBOX=loopback;CORVANE_REGISTRY=${CMAKE_BINARY_DIR}/test-scratch/fuzz_${target}/registry.db")
  endif()
  add_executable(fuzz_${target}_replay ${target}_fuzz.cpp discovery_replay_main.cpp)
  target_compile_options(fuzz_${target}_replay PRIVATE ${CORVANE_WARNINGS})
  target_link_libraries(fuzz_${target}_replay PRIVATE corvane_access)
  add_test(NAME fuzz_${target}_replay COMMAND fuzz_${target}_replay ${corpus})
  set_tests_properties(fuzz_${target}_replay PROPERTIES LABELS "access;fuzz" TIMEOUT 300
    ENVIRONMENT "CORVANE_NET_SANDBOX=loopback;CORVANE_REGISTRY=${CMAKE_BINARY_DIR}/test-scratch/fuzz_${target}/registry.db")
endforeach()
