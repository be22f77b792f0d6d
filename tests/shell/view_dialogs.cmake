if(TARGET corvane_view_dialogs_core)
  corvane_test(view_dialogs_model_test FOLDER shell TIER unit
    SOURCES customize_view_model_test.cpp view_dialog_models_test.cpp
    LIBS corvane_view_dialogs_core)
endif()
