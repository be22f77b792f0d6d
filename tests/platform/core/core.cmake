corvane_test(core_messages_test FOLDER platform TIER unit
  SOURCES messages_test.cpp
  LIBS corvane_platform_core)
corvane_test(core_qt_bridge_test FOLDER platform TIER gui GUI
  SOURCES qt_bridge_test.cpp
  LIBS corvane_platform_core)
corvane_test(core_text_codec_test FOLDER platform TIER unit
  SOURCES text_codec_test.cpp
  LIBS corvane_platform_core)
