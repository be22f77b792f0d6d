# The NetWare and serial search lists in the views core's factory table.
target_sources(corvane_shell_core PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/protocol_search_lists.cpp)
