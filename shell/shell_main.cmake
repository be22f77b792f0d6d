# The application object, the main window and its panes. The logic that
# tests drive without a window (settings, command line, frame rules, views
# manager) sits in the same target as the widgets but includes none.
find_package(Qt6 6.4 REQUIRED COMPONENTS Network)
corvane_library(corvane_shell
  SOURCES app_settings.cpp app_command_line_info.cpp instance_probe.cpp main_frame_rules.cpp
          app_view_manager.cpp frame_tables.cpp device_list_adapter.cpp
          zedra32_view.cpp left_view.cpp
          main_frame.cpp zedra32_app.cpp
          device_commands.cpp device_multi_commands.cpp outside_programs.cpp config_command_factory.cpp
  PUBLIC_DEPS corvane_shell_core corvane_access_ui corvane_config corvane_platform_ui corvane_res_images Qt6::Widgets Qt6::Network)

# Where E-Mail Support addresses its message: a setting of the build.
set(CORVANE_SUPPORT_ADDRESS "support@example.com" CACHE STRING "Address of the E-Mail Support command")
set_source_files_properties(outside_programs.cpp PROPERTIES
  COMPILE_DEFINITIONS "CORVANE_SUPPORT_ADDRESS=\"${CORVANE_SUPPORT_ADDRESS}\"")
