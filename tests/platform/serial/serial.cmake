corvane_test(serial_port_test FOLDER platform TIER unit
  SOURCES serial_port_test.cpp LIBS corvane_platform_serial corvane_platform_core)
