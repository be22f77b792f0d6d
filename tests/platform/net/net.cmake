set(net_test_libs corvane_platform_net corvane_platform_core)
# The fixture is shared by the socket tests here and in ipx/.
add_library(corvane_test_net_fixture OBJECT net_fixture.cpp)
target_compile_options(corvane_test_net_fixture PRIVATE ${CORVANE_WARNINGS})
target_link_libraries(corvane_test_net_fixture PUBLIC ${net_test_libs} GTest::gtest)

corvane_test(net_send_guard_test FOLDER platform TIER unit
  SOURCES send_guard_test.cpp LIBS corvane_test_net_fixture ${net_test_libs})
corvane_test(net_winsock_test FOLDER platform TIER unit
  SOURCES winsock_test.cpp LIBS corvane_test_net_fixture ${net_test_libs})
corvane_test(net_async_select_test FOLDER platform TIER unit
  SOURCES async_select_test.cpp LIBS corvane_test_net_fixture ${net_test_libs})
corvane_test(net_socket_wait_test FOLDER platform TIER unit
  SOURCES socket_wait_test.cpp LIBS corvane_test_net_fixture ${net_test_libs})
corvane_test(net_test_ports_test FOLDER platform TIER unit SOURCES test_ports_test.cpp)
