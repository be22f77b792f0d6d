if(TARGET corvane_shell)
  corvane_bench(views_bench SOURCES views_bench.cpp LIBS corvane_shell Qt6::Widgets)
endif()
