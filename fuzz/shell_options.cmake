# Fuzz target of the first-run import: a predecessor's INI file.
if(TARGET corvane_shell)
  corvane_fuzz_target(legacy_ini FOLDER shell SOURCES legacy_ini_fuzz.cpp LIBS corvane_shell MAX_LEN 4096)
endif()
