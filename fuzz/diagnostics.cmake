# Fuzz targets of the PJL answer assembly and the TCP connection-row parser.
if(TARGET corvane_config)
  corvane_fuzz_target(pjl_reply FOLDER config SOURCES pjl_reply_fuzz.cpp LIBS corvane_config MAX_LEN 4096)
  corvane_fuzz_target(tcp_conn_row FOLDER config SOURCES tcp_conn_row_fuzz.cpp LIBS corvane_config
    MAX_LEN 4096)
endif()
