# The stand-in VINES library and its variants, reached through the program's wrapper.
corvane_test(vnsapi_standin_test FOLDER platform TIER unit
  SOURCES vnsapi_test.cpp LIBS corvane_access corvane_stsim)
add_dependencies(vnsapi_standin_test corvane_vnsapi corvane_vnsapi_no_done corvane_vnsapi_no_stda)
target_compile_definitions(vnsapi_standin_test PRIVATE
  VNSAPI_NO_DONE="${CORVANE_STANDINS_DIR}/variants/vnsapi-no-done"
  VNSAPI_NO_STDA="${CORVANE_STANDINS_DIR}/variants/vnsapi-no-stda")
set_property(TEST vnsapi_standin_test APPEND PROPERTY ENVIRONMENT
  "CORVANE_VNSAPI=${CORVANE_STANDINS_DIR}/vnsapi")
