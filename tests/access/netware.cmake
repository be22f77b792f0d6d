# The NetWare and NDS MIB groups.
corvane_test(access_netware_groups_test FOLDER access TIER e2e
  SOURCES netware_groups_test.cpp LIBS corvane_access corvane_sim)
