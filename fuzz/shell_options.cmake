# Fuzz target of the first-run import: a predecessor's INI file.
# It takes the import's sources rather than the whole shell (no windows to build).
if(TARGET corvane_shell)
  corvane_fuzz_target(legacy_ini FOLDER shell
    SOURCES legacy_ini_fuzz.cpp ${PROJECT_SOURCE_DIR}/shell/dialogs/legacy_import.cpp
            ${PROJECT_SOURCE_DIR}/shell/frame/app_settings.cpp
    LIBS corvane_shell_core corvane_platform_ui MAX_LEN 4096)
endif()
