# The IPX driver statistics group of the status sheet.
corvane_test(access_ipx_stats_test FOLDER access TIER e2e
  SOURCES ipx_stats_test.cpp LIBS corvane_access corvane_sim)
