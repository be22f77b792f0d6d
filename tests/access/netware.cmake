# The NetWare and NDS MIB groups.
corvane_test(access_netware_groups_test FOLDER access TIER e2e
  SOURCES netware_groups_test.cpp LIBS corvane_access corvane_sim)
corvane_test(access_nds_interop_test FOLDER access TIER interop
  SOURCES nds_interop_test.cpp
  LIBS corvane_test_peer corvane_access corvane_sim)
