corvane_test(registry_test FOLDER platform TIER unit
  SOURCES registry_test.cpp registry_store_test.cpp app_profile_test.cpp
  LIBS corvane_platform_registry SQLite::SQLite3)
corvane_test(private_profile_test FOLDER platform TIER unit
  SOURCES private_profile_test.cpp folders_test.cpp user_file_writer_test.cpp
  LIBS corvane_platform_registry)
