# Fuzz target of the StreetTalk directory-assistance record decoding.
# It takes the name model's source rather than every NetWare page.
if(TARGET corvane_netware)
  corvane_fuzz_target(stda_names FOLDER netware
    SOURCES stda_names_fuzz.cpp ${PROJECT_SOURCE_DIR}/vines/street_talk_name_model.cpp
            ${PROJECT_SOURCE_DIR}/config/sheet/page_controls.cpp
    LIBS corvane_platform_ui corvane_res MAX_LEN 6000)
endif()
