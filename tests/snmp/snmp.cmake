# The SNMP engine's tests.
add_library(corvane_snmp_test_support STATIC engine_fixture.cpp udp_peer.cpp)
target_compile_options(corvane_snmp_test_support PRIVATE ${CORVANE_WARNINGS})
target_link_libraries(corvane_snmp_test_support PUBLIC corvane_snmp GTest::gtest)

set(snmp_test_libs corvane_snmp_test_support corvane_snmp)

corvane_test(snmp_tables_test FOLDER snmp TIER unit
  SOURCES engine_tables_test.cpp LIBS ${snmp_test_libs})
corvane_test(snmp_values_test FOLDER snmp TIER unit
  SOURCES engine_values_test.cpp LIBS ${snmp_test_libs})
corvane_test(snmp_ber_codec_test FOLDER snmp TIER unit
  SOURCES ber_codec_test.cpp LIBS ${snmp_test_libs})
corvane_test(snmp_udp_test FOLDER snmp TIER e2e
  SOURCES udp_exchange_test.cpp LIBS ${snmp_test_libs})
corvane_test(snmp_serial_test FOLDER snmp TIER e2e
  SOURCES serial_transport_test.cpp serial_device.cpp LIBS ${snmp_test_libs})
corvane_test(snmp_ipx_test FOLDER snmp TIER e2e
  SOURCES ipx_transport_test.cpp LIBS ${snmp_test_libs})
corvane_test(snmp_interop_test FOLDER snmp TIER interop
  SOURCES interop_test.cpp LIBS corvane_test_peer ${snmp_test_libs})
