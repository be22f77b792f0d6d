# Fuzz target of the client layer and every MIB group against a hostile agent.
corvane_fuzz_target(hostile_agent FOLDER access SOURCES hostile_agent_fuzz.cpp
  LIBS corvane_access MAX_LEN 512)
