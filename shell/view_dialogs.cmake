# The customize-view sheet and the view dialogs over platform/ui; their logic
# is views/'s corvane_view_dialogs_core.
corvane_library(corvane_view_dialogs
  SOURCES dialogs/dialog_tree.cpp dialogs/view_dialogs.cpp dialogs/customize_view_prop_sheet.cpp
  PUBLIC_DEPS corvane_view_dialogs_core corvane_platform_ui corvane_res_images Qt6::Widgets)

# On the application's views manager: the shell's target takes the runner.
if(TARGET corvane_shell)
  target_sources(corvane_shell PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/frame/app_views_host.cpp)
  target_link_libraries(corvane_shell PUBLIC corvane_view_dialogs)
endif()
