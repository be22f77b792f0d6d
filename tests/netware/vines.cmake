# The VINES page, the StreetTalk name dialog and their rules, against the
# stand-in VINES library over a test directory and simulated units.
set(vns_standin_env "CORVANE_VNSAPI=${CORVANE_STANDINS_DIR}/vnsapi/libvnsapi.so")
corvane_test(netware_vines_test FOLDER netware TIER e2e
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/vines_page_model_test.cpp ${CMAKE_CURRENT_LIST_DIR}/street_talk_name_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wz_banyan_model_test.cpp
  LIBS corvane_netware corvane_stsim corvane_sim corvane_ui_testing)
target_compile_definitions(netware_vines_test PRIVATE
  VNSAPI_NO_STDA="${CORVANE_STANDINS_DIR}/variants/vnsapi-no-stda/libvnsapi.so")
add_dependencies(netware_vines_test corvane_vnsapi corvane_vnsapi_no_stda)
set_property(TEST netware_vines_test APPEND PROPERTY ENVIRONMENT ${vns_standin_env})

corvane_test(netware_vines_sheet_test FOLDER netware TIER gui GUI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/vines_sheet_test.cpp ${CMAKE_CURRENT_LIST_DIR}/wz_banyan_sheet_test.cpp
  LIBS corvane_netware corvane_config corvane_stsim corvane_sim corvane_ui_testing)
add_dependencies(netware_vines_sheet_test corvane_vnsapi)
set_property(TEST netware_vines_sheet_test APPEND PROPERTY ENVIRONMENT ${vns_standin_env})
