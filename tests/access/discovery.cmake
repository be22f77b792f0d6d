# Wait window, device records, discovery datagram and TCP/IP search.
corvane_test(access_please_wait_test FOLDER access TIER unit
  SOURCES please_wait_dlg_test.cpp LIBS corvane_access)
corvane_test(access_device_record_test FOLDER access TIER unit
  SOURCES device_record_test.cpp LIBS corvane_access)
corvane_test(access_search_list_test FOLDER access TIER unit
  SOURCES search_list_test.cpp LIBS corvane_access)
