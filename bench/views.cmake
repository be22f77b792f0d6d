if(TARGET corvane_shell_core)
  corvane_bench(views_bench SOURCES views_bench.cpp views_qt_list_model.cpp
    LIBS corvane_shell_core Qt6::Gui)
endif()
