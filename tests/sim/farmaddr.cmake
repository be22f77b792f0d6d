# The farm's set-address rules, the unconfigured-unit knob and the shared
# socket on the wildcard address, seen through the program's socket layer.
if(TARGET corvane_sim AND TARGET corvane_access)
  corvane_test(sim_farm_address_test FOLDER sim TIER e2e
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/farm_address_test.cpp LIBS corvane_access corvane_sim)
endif()
