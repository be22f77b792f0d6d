# The Options sheet, the first-run import, Search and About. Their rules
# (options_models, legacy_import) include no widgets and are tested without
# a window.
if(TARGET corvane_shell)
  target_sources(corvane_shell PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/dialogs/legacy_import.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/dialogs/options_models.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/dialogs/options_prop_sheet.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/dialogs/search_dlgs.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/dialogs/about_dlg.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/commands/options_commands.cpp)
endif()
