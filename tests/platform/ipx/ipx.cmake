set(ipx_test_libs corvane_platform_ipx corvane_platform_net corvane_platform_core)

corvane_test(ipx_hub_test FOLDER platform TIER unit
  SOURCES ipx_hub_test.cpp LIBS ${ipx_test_libs})
corvane_test(ipx_socket_test FOLDER platform TIER unit
  SOURCES ipx_socket_test.cpp LIBS corvane_test_net_fixture ${ipx_test_libs})
