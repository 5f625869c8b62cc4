# The test GuiFree.<target>: fails naming each Qt GUI library the target links (with the
# chain that brings it in) and each Qt GUI header one of its objects was compiled with
# (from Ninja's record of the headers each object read).
# cmake -DQM_FACTS=<file> -DQM_BUILD_DIR=<dir> -DQM_NINJA=<ninja> -P QmCheckGuiFree.cmake

cmake_minimum_required(VERSION 3.25)

include(${QM_FACTS})
set(problems "")

foreach(chain IN LISTS QM_LINK_CHAINS)
  string(REGEX REPLACE ".* -> " "" link "${chain}")
  if(link MATCHES "${QM_QT_GUI_PATTERN}")
    string(APPEND problems "  links ${link}: ${chain}\n")
  endif()
endforeach()

# One call for all objects: each object's record starts with "<object>: #deps ..." (or
# "<object>: deps not found"), its headers follow indented.
set(relatives "")
foreach(object IN LISTS QM_OBJECTS)
  file(RELATIVE_PATH relative "${QM_BUILD_DIR}" "${object}")
  list(APPEND relatives "${relative}")
endforeach()
if(relatives)
  execute_process(
    COMMAND "${QM_NINJA}" -C "${QM_BUILD_DIR}" -t deps ${relatives}
    OUTPUT_VARIABLE deps
    ERROR_VARIABLE deps_error
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    string(STRIP "${deps_error}" deps_error)
    string(APPEND problems "  no record of the headers of its objects (${deps_error}): build first\n")
  endif()
  string(REGEX MATCHALL "[^\n ][^\n]*: #deps " heads "${deps}")
  list(TRANSFORM heads REPLACE ": #deps $" "" OUTPUT_VARIABLE recorded)
  set(qt_header "/Qt(Gui|Widgets|OpenGL|OpenGLWidgets|PrintSupport|Quick|Qml)/")
  if(deps MATCHES "${qt_header}")
    string(REPLACE ";" "\\;" deps "${deps}")
    string(REPLACE "\n" ";" deps "${deps}")
    foreach(line IN LISTS deps)
      if(line MATCHES "^([^ ].*): #deps ")
        set(current "${CMAKE_MATCH_1}")
      elseif(line MATCHES "${qt_header}")
        string(STRIP "${line}" header)
        string(APPEND problems "  ${current} includes ${header}\n")
      endif()
    endforeach()
  endif()
  foreach(relative IN LISTS relatives)
    if(NOT relative IN_LIST recorded AND result EQUAL 0)
      string(APPEND problems "  no record of the headers of ${relative}: build first\n")
    endif()
  endforeach()
endif()

if(problems)
  message(FATAL_ERROR "${QM_TARGET} must stay free of Qt's GUI, but:\n${problems}")
endif()
list(LENGTH QM_OBJECTS count)
message(STATUS "${QM_TARGET}: no Qt GUI library linked, no Qt GUI header in its ${count} objects")
