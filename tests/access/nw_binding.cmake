# The NetWare binding and the VINES wrapper against small client libraries
# built from the shared headers, each variant in a folder of its own.
function(corvane_client_test_library target source outdir)
  add_library(${target} SHARED ${source})
  target_compile_options(${target} PRIVATE ${CORVANE_WARNINGS} -fvisibility=hidden)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE ${ARGN})
  set_target_properties(${target} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/clientlibs/${outdir})
endfunction()

corvane_client_test_library(nwtest_full nwtest/nw_test_library.cpp nw_full)
corvane_client_test_library(nwtest_no_ord1 nwtest/nw_test_library.cpp nw_no_ord1 NWTEST_NO_ORD1)
set_target_properties(nwtest_full nwtest_no_ord1 PROPERTIES OUTPUT_NAME nwapi)
corvane_client_test_library(vnstest_full nwtest/vns_test_library.cpp vns_full)
corvane_client_test_library(vnstest_no_done nwtest/vns_test_library.cpp vns_no_done VNSTEST_NO_DONE)
set_target_properties(vnstest_full vnstest_no_done PROPERTIES OUTPUT_NAME vnsapi)

set(nw_libs ${CMAKE_CURRENT_BINARY_DIR}/clientlibs)
foreach(case absent no_ord1 present)
  corvane_test(nw_binding_${case}_test FOLDER access TIER unit
    SOURCES nw_binding_test.cpp LIBS corvane_access)
  add_dependencies(nw_binding_${case}_test nwtest_full nwtest_no_ord1)
endforeach()
target_compile_definitions(nw_binding_absent_test PRIVATE NW_BINDING_CASE=0)
target_compile_definitions(nw_binding_no_ord1_test PRIVATE NW_BINDING_CASE=1)
target_compile_definitions(nw_binding_present_test PRIVATE NW_BINDING_CASE=2)
set_property(TEST nw_binding_absent_test APPEND PROPERTY ENVIRONMENT "CORVANE_NWAPI=${nw_libs}/none")
set_property(TEST nw_binding_no_ord1_test APPEND PROPERTY ENVIRONMENT "CORVANE_NWAPI=${nw_libs}/nw_no_ord1")
set_property(TEST nw_binding_present_test APPEND PROPERTY ENVIRONMENT "CORVANE_NWAPI=${nw_libs}/nw_full/libnwapi.so")

corvane_test(vines_client_test FOLDER access TIER unit
  SOURCES vines_client_test.cpp LIBS corvane_access)
add_dependencies(vines_client_test vnstest_full vnstest_no_done)
set_property(TEST vines_client_test APPEND PROPERTY ENVIRONMENT
  "CORVANE_VNSAPI=${nw_libs}/vns_full;VNSTEST_PARTIAL=${nw_libs}/vns_no_done/libvnsapi.so")
