# The application object, the main window and its panes. The logic that
# tests drive without a window (settings, command line, frame rules, views
# manager) sits in the same target as the widgets but includes none.
find_package(Qt6 6.4 REQUIRED COMPONENTS Network)
corvane_library(corvane_shell
  SOURCES frame/app_settings.cpp frame/app_command_line_info.cpp frame/instance_probe.cpp frame/main_frame_rules.cpp
          frame/app_view_manager.cpp frame/frame_tables.cpp frame/device_list_adapter.cpp
          frame/zedra32_view.cpp frame/left_view.cpp
          frame/main_frame.cpp frame/zedra32_app.cpp frame/store_report_box.cpp
          commands/device_commands.cpp commands/device_multi_commands.cpp commands/outside_programs.cpp commands/config_command_factory.cpp
  PUBLIC_DEPS corvane_shell_core corvane_access_ui corvane_config corvane_platform_ui corvane_res_images Qt6::Widgets Qt6::Network)

# Where E-Mail Support addresses its message: a setting of the build.
set(CORVANE_SUPPORT_ADDRESS "support@example.com" CACHE STRING "Address of the E-Mail Support command")
set_source_files_properties(commands/outside_programs.cpp PROPERTIES
  COMPILE_DEFINITIONS "CORVANE_SUPPORT_ADDRESS=\"${CORVANE_SUPPORT_ADDRESS}\"")
