corvane_test(launch_test FOLDER platform TIER unit
  SOURCES launch_test.cpp
  LIBS corvane_platform_launch)
