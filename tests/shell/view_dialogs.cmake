if(TARGET corvane_view_dialogs_core)
  corvane_test(view_dialogs_model_test FOLDER shell TIER unit
    SOURCES customize_view_model_test.cpp view_dialog_models_test.cpp
    LIBS corvane_view_dialogs_core SQLite::SQLite3)
endif()
if(TARGET corvane_shell AND TARGET corvane_sim)
  corvane_test(view_dialogs_sheet_test FOLDER shell TIER e2e
    SOURCES customize_view_sheet_test.cpp
    LIBS corvane_shell corvane_view_dialogs corvane_access_ui corvane_ui_testing corvane_sim GUI)
  # Its help test reads the pages the build puts beside the program.
  target_compile_definitions(view_dialogs_sheet_test PRIVATE CORVANE_HELP_DIR="${CORVANE_HELP_DIR}")
  add_dependencies(view_dialogs_sheet_test corvane_help)
endif()
if(TARGET corvane_view_dialogs_core AND TARGET corvane_nwapi AND TARGET corvane_sim)
  corvane_test(view_dialogs_netware_test FOLDER shell TIER unit
    SOURCES specify_devices_test.cpp LIBS corvane_view_dialogs_core corvane_netsim corvane_sim)
  add_dependencies(view_dialogs_netware_test corvane_nwapi)
  set_property(TEST view_dialogs_netware_test APPEND PROPERTY ENVIRONMENT
    "CORVANE_NWAPI=${CORVANE_STANDINS_DIR}/nwapi/libnwapi.so")
endif()
if(TARGET corvane_shell AND TARGET corvane_sim)
  corvane_test(shell_layout_walk_test FOLDER shell TIER gui
    SOURCES layout_walk_test.cpp
    LIBS corvane_shell corvane_view_dialogs corvane_access_ui corvane_ui_testing corvane_sim GUI)
endif()
