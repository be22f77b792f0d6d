# Fuzz target of the discovery reply reader.
corvane_fuzz_target(discovery_reply FOLDER access SOURCES discovery_reply_fuzz.cpp
  LIBS corvane_access MAX_LEN 1024)
