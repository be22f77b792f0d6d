# cmake -DROOT=<source dir> -P check_layering.cmake
# Each program folder includes only the folders listed before it; a header
# of a higher folder pulled into a lower one is named with its line.
# sim/ includes only platform/ and res/: the simulated units share no code
# with the program they stand in for. Keyboard focus and activation are moved
# only by platform/ui, so a call that moves or reads them elsewhere is named.
set(layers res platform snmp access config netware vines shell sim app)
set(failures 0)

function(report file line)
  file(RELATIVE_PATH rel ${ROOT} ${file})
  message("${rel}: ${line}")
  math(EXPR n "${failures} + 1")
  set(failures ${n} PARENT_SCOPE)
endfunction()

set(index 0)
foreach(layer ${layers})
  list(SUBLIST layers ${index} -1 higher)
  list(REMOVE_AT higher 0)
  math(EXPR index "${index} + 1")
  if(layer STREQUAL "sim")
    set(higher ${layers})
    list(REMOVE_ITEM higher res platform sim)
  endif()
  if(NOT higher)
    continue()
  endif()
  list(JOIN higher "|" alternatives)
  file(GLOB_RECURSE files ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^#include \"(${alternatives})/")
    foreach(line ${lines})
      report(${file} "${line}")
    endforeach()
  endforeach()
endforeach()

set(focus_calls
    raise activateWindow setFocus clearFocus setWindowModality setModal activeModalWidget
    activeWindow setActiveWindow focusWidget requestActivate grabKeyboard)
list(JOIN focus_calls "|" alternatives)
foreach(layer ${layers})
  file(GLOB_RECURSE files ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
  list(FILTER files EXCLUDE REGEX "^${ROOT}/platform/ui/")
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "(^|[^A-Za-z0-9_])(${alternatives})\\(")
    foreach(line ${lines})
      # A comment that names a call is no call.
      if(line MATCHES "^[ \t]*//")
        continue()
      endif()
      # The C library's ::raise(signal) is no window's raise().
      string(REGEX REPLACE "(^|[^A-Za-z0-9_:])::raise\\(" "\\1" call "${line}")
      if(NOT call MATCHES "(^|[^A-Za-z0-9_])(${alternatives})\\(")
        continue()
      endif()
      report(${file} "${line}")
    endforeach()
  endforeach()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include(s) or focus call(s) outside their layer")
endif()
