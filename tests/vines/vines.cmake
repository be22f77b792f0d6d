# The VINES page, the StreetTalk name dialog and their rules, against the
# stand-in VINES library over a test directory and simulated units.
set(vns_standin_env "CORVANE_VNSAPI=${CORVANE_STANDINS_DIR}/vnsapi/libvnsapi.so")
corvane_test(vines_test FOLDER vines TIER e2e
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/vines_page_model_test.cpp ${CMAKE_CURRENT_LIST_DIR}/street_talk_name_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wz_banyan_model_test.cpp
  LIBS corvane_sheet_pages corvane_stsim corvane_sim corvane_ui_testing)
target_compile_definitions(vines_test PRIVATE
  VNSAPI_NO_STDA="${CORVANE_STANDINS_DIR}/variants/vnsapi-no-stda/libvnsapi.so")
add_dependencies(vines_test corvane_vnsapi corvane_vnsapi_no_stda)
set_property(TEST vines_test APPEND PROPERTY ENVIRONMENT ${vns_standin_env})

find_package(Qt6 6.4 REQUIRED COMPONENTS Test)
corvane_test(vines_sheet_test FOLDER vines TIER gui GUI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/vines_sheet_test.cpp ${CMAKE_CURRENT_LIST_DIR}/wz_banyan_sheet_test.cpp
  LIBS corvane_sheet_pages corvane_config corvane_stsim corvane_sim corvane_ui_testing Qt6::Test)
add_dependencies(vines_sheet_test corvane_vnsapi)
set_property(TEST vines_sheet_test APPEND PROPERTY ENVIRONMENT ${vns_standin_env})
