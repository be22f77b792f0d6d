corvane_test(platform_ui_dialog_test FOLDER platform TIER gui
  SOURCES dialog_test.cpp
  LIBS corvane_ui_testing corvane_platform_ui
  GUI)

find_package(Qt6 REQUIRED COMPONENTS Test)
corvane_test(platform_ui_hooks_test FOLDER platform TIER gui
  SOURCES hooks_test.cpp
  LIBS corvane_ui_testing corvane_platform_ui Qt6::Test
  GUI)

# Lower layers' plain tests have no QApplication: boxes and dialogs must not crash there.
corvane_test(platform_ui_headless_test FOLDER platform TIER unit
  SOURCES headless_test.cpp
  LIBS corvane_platform_ui)

find_package(Qt6 REQUIRED COMPONENTS Test)

corvane_test(platform_ui_list_ctrl_test FOLDER platform TIER gui
  SOURCES list_ctrl_test.cpp
  LIBS corvane_ui_testing corvane_platform_ui Qt6::Test
  GUI)

corvane_test(platform_ui_property_sheet_test FOLDER platform TIER gui
  SOURCES property_sheet_test.cpp
  LIBS corvane_ui_testing corvane_platform_ui Qt6::Test
  GUI)

corvane_test(platform_ui_tree_ctrl_test FOLDER platform TIER gui
  SOURCES tree_ctrl_test.cpp
  LIBS corvane_ui_testing corvane_platform_ui
  GUI)

corvane_test(platform_ui_bars_test FOLDER platform TIER gui
  SOURCES bars_test.cpp
  LIBS corvane_ui_testing corvane_platform_ui
  GUI)

corvane_test(platform_ui_frame_wnd_test FOLDER platform TIER gui
  SOURCES frame_wnd_test.cpp
  LIBS corvane_ui_testing corvane_platform_ui
  GUI)

corvane_test(platform_ui_controls_ex_test FOLDER platform TIER gui
  SOURCES controls_ex_test.cpp
  LIBS corvane_ui_testing corvane_platform_ui Qt6::Test
  GUI)

corvane_test(platform_ui_limit_text_test FOLDER platform TIER gui
  SOURCES limit_text_test.cpp
  LIBS corvane_platform_ui
  GUI)
corvane_test(platform_ui_layout_walk_test FOLDER platform TIER gui
  SOURCES layout_walk_test.cpp
  LIBS corvane_ui_testing corvane_platform_ui
  GUI)

corvane_test(platform_ui_input_notify_test FOLDER platform TIER gui
  SOURCES input_notify_test.cpp
  LIBS corvane_ui_testing corvane_platform_ui Qt6::Test
  GUI)

corvane_test(platform_ui_keyboard_test FOLDER platform TIER gui
  SOURCES keyboard_test.cpp
  LIBS corvane_ui_testing corvane_platform_ui Qt6::Test
  GUI)

corvane_test(platform_ui_focus_test FOLDER platform TIER gui
  SOURCES focus_test.cpp
  LIBS corvane_ui_testing corvane_platform_ui Qt6::Test
  GUI)
