# Fuzz target of the StreetTalk directory-assistance record decoding.
if(TARGET corvane_netware)
  corvane_fuzz_target(stda_names FOLDER netware SOURCES stda_names_fuzz.cpp LIBS corvane_netware MAX_LEN 6000)
endif()
