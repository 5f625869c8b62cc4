# The test GuiFree.<target>: fails naming each Qt GUI library the target links (with the
# chain that brings it in) and each Qt GUI header one of its objects was compiled with
# (from Ninja's record of the headers each object read).
# cmake -DQM_FACTS=<file> -DQM_BUILD_DIR=<dir> -DQM_NINJA=<ninja> -P QmCheckGuiFree.cmake

include(${QM_FACTS})
set(problems "")

foreach(chain IN LISTS QM_LINK_CHAINS)
  string(REGEX REPLACE ".* -> " "" link "${chain}")
  if(link MATCHES "${QM_QT_GUI_PATTERN}")
    string(APPEND problems "  links ${link}: ${chain}\n")
  endif()
endforeach()

foreach(object IN LISTS QM_OBJECTS)
  file(RELATIVE_PATH relative "${QM_BUILD_DIR}" "${object}")
  execute_process(
    COMMAND "${QM_NINJA}" -C "${QM_BUILD_DIR}" -t deps "${relative}"
    OUTPUT_VARIABLE deps
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR deps MATCHES "deps not found" OR deps STREQUAL "")
    string(APPEND problems "  no record of the headers of ${relative}: build first\n")
    continue()
  endif()
  string(REPLACE "\n" ";" deps "${deps}")
  foreach(header IN LISTS deps)
    if(header MATCHES "/Qt(Gui|Widgets|OpenGL|OpenGLWidgets|PrintSupport|Quick|Qml)/")
      string(STRIP "${header}" header)
      string(APPEND problems "  ${relative} includes ${header}\n")
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "${QM_TARGET} must stay free of Qt's GUI, but:\n${problems}")
endif()
list(LENGTH QM_OBJECTS count)
message(STATUS "${QM_TARGET}: no Qt GUI library linked, no Qt GUI header in its ${count} objects")
