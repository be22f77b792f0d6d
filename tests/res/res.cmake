# A second table, generated from a fixture by the same generator, holds the
# cases the program's own table does not (empty texts, escapes, UTF-8).
set(fixture_cpp ${CMAKE_CURRENT_BINARY_DIR}/test_strings_table.cpp)
corvane_string_table(${fixture_cpp} ${CMAKE_CURRENT_SOURCE_DIR}/test_strings.txt g_testStrings)

corvane_test(res_string_table_test FOLDER res TIER unit
  SOURCES string_table_test.cpp ${fixture_cpp}
  LIBS corvane_res corvane_res_parser)

corvane_test(res_images_test FOLDER res TIER gui
  SOURCES images_test.cpp
  LIBS corvane_res_images
  GUI)

corvane_test(res_help_page_test FOLDER res TIER unit
  SOURCES help_page_test.cpp
  LIBS corvane_res_help)

# Reads the program's sources: every id they declare or show has its text.
corvane_test(res_string_ids_text_test FOLDER res TIER unit
  SOURCES string_ids_text_test.cpp
  LIBS corvane_res)
target_compile_definitions(res_string_ids_text_test PRIVATE CORVANE_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
