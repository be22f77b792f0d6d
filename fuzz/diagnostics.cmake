# Fuzz targets of the PJL answer assembly and the TCP connection-row parser.
# Each takes its reader's source itself rather than the whole configuration
# library, so the clang fuzz build compiles no pages.
if(TARGET corvane_config)
  corvane_fuzz_target(pjl_reply FOLDER config
    SOURCES pjl_reply_fuzz.cpp ${PROJECT_SOURCE_DIR}/config/diagnostics/pjl_request.cpp
    LIBS corvane_platform_core MAX_LEN 4096)
  corvane_fuzz_target(tcp_conn_row FOLDER config
    SOURCES tcp_conn_row_fuzz.cpp ${PROJECT_SOURCE_DIR}/config/diagnostics/network_status_text.cpp
    LIBS corvane_access corvane_res MAX_LEN 4096)
endif()
