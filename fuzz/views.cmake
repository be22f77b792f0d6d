# Fuzz target of the view definitions kept in the registry.
if(TARGET corvane_shell_core)
  set(views_fuzz_corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/view_definition)
  set(views_fuzz_env "CORVANE_NET_SANDBOX=loopback;CORVANE_REGISTRY=${CMAKE_BINARY_DIR}/test-scratch/fuzz_view_definition/registry.db")
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(fuzz_view_definition view_definition_fuzz.cpp)
    target_compile_options(fuzz_view_definition PRIVATE ${CORVANE_WARNINGS} -fsanitize=fuzzer)
    target_link_options(fuzz_view_definition PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz_view_definition PRIVATE corvane_shell_core)
    # A short bounded run; new inputs go to the build tree, the seeds stay as they are.
    set(views_fuzz_work ${CMAKE_BINARY_DIR}/fuzz-corpus/view_definition)
    file(MAKE_DIRECTORY ${views_fuzz_work})
    add_test(NAME fuzz_view_definition_run
      COMMAND fuzz_view_definition -runs=20000 -max_len=2048 ${views_fuzz_work} ${views_fuzz_corpus})
    set_tests_properties(fuzz_view_definition_run PROPERTIES LABELS "shell;fuzz" TIMEOUT 300
      ENVIRONMENT "${views_fuzz_env}")
  endif()
  add_executable(fuzz_view_definition_replay view_definition_fuzz.cpp discovery_replay_main.cpp)
  target_compile_options(fuzz_view_definition_replay PRIVATE ${CORVANE_WARNINGS})
  target_link_libraries(fuzz_view_definition_replay PRIVATE corvane_shell_core)
  add_test(NAME fuzz_view_definition_replay COMMAND fuzz_view_definition_replay ${views_fuzz_corpus})
  set_tests_properties(fuzz_view_definition_replay PROPERTIES LABELS "shell;fuzz" TIMEOUT 300
    ENVIRONMENT "${views_fuzz_env}")
endif()
