# Wait window, device records, discovery datagram and TCP/IP search.
corvane_test(access_please_wait_test FOLDER access TIER unit
  SOURCES please_wait_dlg_test.cpp LIBS corvane_access)
corvane_test(access_device_record_test FOLDER access TIER unit
  SOURCES device_record_test.cpp LIBS corvane_access)
corvane_test(access_search_list_test FOLDER access TIER unit
  SOURCES search_list_test.cpp LIBS corvane_access)
if(TARGET corvane_sim)
  corvane_test(access_discovery_e2e_test FOLDER access TIER e2e
    SOURCES discovery_e2e_test.cpp LIBS corvane_access corvane_sim)
endif()
if(TARGET corvane_sim)
  # 500 units on loopback: a few seconds, most of them the passes' closing waits.
  corvane_test(access_discovery_scale_test FOLDER access TIER e2e
    SOURCES discovery_scale_test.cpp LIBS corvane_access corvane_sim)
endif()
if(TARGET corvane_sim)
  # Makes its own network namespace (root); skips with a message where it cannot.
  corvane_test(access_discovery_netns_test FOLDER access TIER netns
    SOURCES discovery_netns_test.cpp LIBS corvane_access corvane_sim)
endif()
if(TARGET corvane_access_ui)
  corvane_test(access_please_wait_wnd_test FOLDER access TIER gui
    SOURCES please_wait_wnd_test.cpp LIBS corvane_access_ui GUI)
endif()
if(TARGET corvane_sim)
  corvane_test(access_search_ui_thread_test FOLDER access TIER gui
    SOURCES search_ui_thread_test.cpp LIBS corvane_access corvane_sim GUI)
endif()
