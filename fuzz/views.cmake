# Fuzz target of the view definitions kept in the registry.
if(TARGET corvane_shell_core)
  corvane_fuzz_target(view_definition FOLDER shell SOURCES view_definition_fuzz.cpp
    LIBS corvane_shell_core MAX_LEN 2048)
endif()
