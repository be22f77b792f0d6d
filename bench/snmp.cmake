# The SNMP codec beside net-snmp's library (libsnmp-dev), when it is there.
find_library(CORVANE_NETSNMP_LIB netsnmp)
find_path(CORVANE_NETSNMP_INCLUDE net-snmp/net-snmp-includes.h)
if(CORVANE_NETSNMP_LIB AND CORVANE_NETSNMP_INCLUDE)
  corvane_bench(snmp_codec_bench SOURCES snmp_codec_bench.cpp
    LIBS corvane_snmp ${CORVANE_NETSNMP_LIB})
  target_include_directories(snmp_codec_bench SYSTEM PRIVATE ${CORVANE_NETSNMP_INCLUDE})
else()
  message(STATUS "net-snmp's library not found: snmp_codec_bench is not built")
endif()
