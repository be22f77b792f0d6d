# Fuzz target of the SNMP message decoder; its timed run is the longest.
corvane_fuzz_target(snmp_decode FOLDER snmp SOURCES snmp_decode_fuzz.cpp LIBS corvane_snmp
  SECONDS 30 MAX_LEN 1408)
