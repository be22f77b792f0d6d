# The first-run import of a large 16-bit utility file.
if(TARGET corvane_shell)
  corvane_bench(import_bench SOURCES import_bench.cpp LIBS corvane_shell)
endif()
