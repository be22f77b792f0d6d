# The stand-in NetWare library, reached through the program's own binding.
corvane_test(nwapi_standin_test FOLDER platform TIER unit
  SOURCES nwapi_connections_test.cpp nwapi_bindery_test.cpp nwapi_files_test.cpp
          nwapi_directory_test.cpp nwapi_store_test.cpp
  LIBS corvane_access corvane_netsim)
add_dependencies(nwapi_standin_test corvane_nwapi)
set_property(TEST nwapi_standin_test APPEND PROPERTY ENVIRONMENT
  "CORVANE_NWAPI=${CORVANE_STANDINS_DIR}/nwapi/libnwapi.so")

# The variant without ordinal 1: the client is never usable, the rest answers.
corvane_test(nwapi_variant_test FOLDER platform TIER unit
  SOURCES nwapi_variant_test.cpp LIBS corvane_access corvane_netsim)
add_dependencies(nwapi_variant_test corvane_nwapi_no_ord1)
set_property(TEST nwapi_variant_test APPEND PROPERTY ENVIRONMENT
  "CORVANE_NWAPI=${CORVANE_STANDINS_DIR}/variants/nwapi-no-ord1")
