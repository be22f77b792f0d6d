# Fuzz target of the SNMP message decoder.
#
# Its seed corpus replays in every build. Where clang is installed, a
# libFuzzer build of the target (a clang sub-build when the project itself
# is built with g++) runs for 60 seconds as a test of its own and prints
# its execution count.
set(snmp_fuzz_corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/snmp_decode)
set(snmp_fuzz_env "CORVANE_NET_SANDBOX=loopback")

add_executable(fuzz_snmp_decode_replay snmp_decode_fuzz.cpp discovery_replay_main.cpp)
target_compile_options(fuzz_snmp_decode_replay PRIVATE ${CORVANE_WARNINGS})
target_link_libraries(fuzz_snmp_decode_replay PRIVATE corvane_snmp)
add_test(NAME fuzz_snmp_decode_replay COMMAND fuzz_snmp_decode_replay ${snmp_fuzz_corpus})
set_tests_properties(fuzz_snmp_decode_replay PROPERTIES LABELS "snmp;fuzz" TIMEOUT 120
  ENVIRONMENT "${snmp_fuzz_env}")

if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_executable(fuzz_snmp_decode snmp_decode_fuzz.cpp)
  target_compile_options(fuzz_snmp_decode PRIVATE ${CORVANE_WARNINGS} -fsanitize=fuzzer)
  target_link_options(fuzz_snmp_decode PRIVATE -fsanitize=fuzzer)
  target_link_libraries(fuzz_snmp_decode PRIVATE corvane_snmp)
  set(snmp_fuzz_program $<TARGET_FILE:fuzz_snmp_decode>)
else()
  find_program(CORVANE_CLANGXX NAMES clang++ clang++-14)
  # libFuzzer's runtime comes in a package of its own (libclang-rt-*-dev).
  if(CORVANE_CLANGXX)
    execute_process(COMMAND ${CORVANE_CLANGXX} -print-file-name=libclang_rt.fuzzer-x86_64.a
                    OUTPUT_VARIABLE snmp_fuzz_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  if(CORVANE_CLANGXX AND EXISTS "${snmp_fuzz_runtime}")
    include(ExternalProject)
    set(snmp_fuzz_build ${CMAKE_BINARY_DIR}/fuzz-clang/snmp)
    ExternalProject_Add(fuzz_snmp_decode_clang
      SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/snmp_clang
      BINARY_DIR ${snmp_fuzz_build}
      CMAKE_ARGS -G Ninja -DCMAKE_CXX_COMPILER=${CORVANE_CLANGXX} -DCMAKE_BUILD_TYPE=Debug
                 -DCORVANE_ROOT=${PROJECT_SOURCE_DIR}
      BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> -j 4
      BUILD_ALWAYS ON
      INSTALL_COMMAND "")
    set(snmp_fuzz_program ${snmp_fuzz_build}/fuzz_snmp_decode)
  elseif(CORVANE_CLANGXX)
    message(STATUS "clang has no libFuzzer runtime: fuzz_snmp_decode_run is not built")
  endif()
endif()

if(snmp_fuzz_program)
  # New inputs go to the build tree; the seeds stay as they are.
  set(snmp_fuzz_work ${CMAKE_BINARY_DIR}/fuzz-corpus/snmp_decode)
  file(MAKE_DIRECTORY ${snmp_fuzz_work})
  add_test(NAME fuzz_snmp_decode_run
    COMMAND ${snmp_fuzz_program} -max_total_time=60 -max_len=1408 -print_final_stats=1
            ${snmp_fuzz_work} ${snmp_fuzz_corpus})
  set_tests_properties(fuzz_snmp_decode_run PROPERTIES LABELS "snmp;fuzz" TIMEOUT 300
    ENVIRONMENT "${snmp_fuzz_env};ASAN_OPTIONS=detect_leaks=1")
endif()
