# The simulated unit's PJL printers and its MIB-II TCP connection table.
corvane_test(sim_pjl_test FOLDER sim TIER e2e
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pjl_responder_test.cpp LIBS corvane_sim)
