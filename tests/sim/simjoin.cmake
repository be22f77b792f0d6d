# One simulated unit with its discovery and SNMP faces, seen through the
# program's own access layer.
if(TARGET corvane_sim AND TARGET corvane_access)
  corvane_test(sim_joined_unit_test FOLDER sim TIER e2e
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/joined_unit_test.cpp LIBS corvane_access corvane_sim)
endif()
# psim itself, with net-snmp's snmpget as a peer nobody here wrote.
if(TARGET psim)
  corvane_test(sim_psim_test FOLDER sim TIER interop
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/psim_test.cpp LIBS corvane_sim)
  target_compile_definitions(sim_psim_test PRIVATE CORVANE_PSIM="$<TARGET_FILE:psim>")
  add_dependencies(sim_psim_test psim)
endif()
