# Run by CTest as it starts: lists one test executable's GoogleTest cases and registers
# each as a CTest test of its own. A listing that is slow or fails (a loaded machine) is
# tried again; an executable whose list still cannot be had becomes one failing test that
# says why, so the rest of the run goes on. The list is kept until the executable changes.
#
# Set by the include file that qm_discover_tests writes: QM_TEST_EXECUTABLE,
# QM_TEST_NAME, QM_TEST_WORKING_DIR, QM_TESTS_FILE, QM_CMAKE_COMMAND.

set(qm_attempts 3)
set(qm_listing_timeout 60)

function(qm_list_tests out_tests out_failure)
  set(failure "")
  foreach(attempt RANGE 1 ${qm_attempts})
    execute_process(
      COMMAND "${QM_TEST_EXECUTABLE}" --gtest_list_tests
      WORKING_DIRECTORY "${QM_TEST_WORKING_DIR}"
      TIMEOUT ${qm_listing_timeout}
      OUTPUT_VARIABLE output
      ERROR_VARIABLE errors
      RESULT_VARIABLE result)
    if(result STREQUAL "0")
      set(${out_tests} "${output}" PARENT_SCOPE)
      set(${out_failure} "" PARENT_SCOPE)
      return()
    endif()
    string(APPEND failure "try ${attempt}: ${result} ${errors}\n")
  endforeach()
  set(${out_failure} "${failure}" PARENT_SCOPE)
endfunction()

# The CTest lines for a --gtest_list_tests output: "Suite." lines, then "  Test" lines,
# either possibly followed by a "# ..." comment.
function(qm_test_lines listing out_lines)
  set(lines "")
  set(suite "")
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" listing "${listing}")
  foreach(line IN LISTS listing)
    string(REGEX REPLACE " +#.*$" "" line "${line}")
    if(line STREQUAL "")
      continue()
    endif()
    if(NOT line MATCHES "^  ")
      string(REGEX REPLACE "\\.$" "" suite "${line}")
      continue()
    endif()
    string(STRIP "${line}" test)
    set(name "${suite}.${test}")
    string(APPEND lines
      "add_test([==[${name}]==] [==[${QM_TEST_EXECUTABLE}]==] [==[--gtest_filter=${name}]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY "
      "[==[${QM_TEST_WORKING_DIR}]==] SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
  endforeach()
  set(${out_lines} "${lines}" PARENT_SCOPE)
endfunction()

if(NOT EXISTS "${QM_TEST_EXECUTABLE}")
  add_test([==[${QM_TEST_NAME}.NotBuilt]==] [==[${QM_TEST_NAME}_NOT_BUILT]==])
elseif(EXISTS "${QM_TESTS_FILE}" AND "${QM_TESTS_FILE}" IS_NEWER_THAN "${QM_TEST_EXECUTABLE}")
  include("${QM_TESTS_FILE}")
else()
  qm_list_tests(qm_listing qm_failure)
  if(qm_failure STREQUAL "")
    qm_test_lines("${qm_listing}" qm_lines)
    file(WRITE "${QM_TESTS_FILE}" "${qm_lines}")
    include("${QM_TESTS_FILE}")
  else()
    file(REMOVE "${QM_TESTS_FILE}")
    set(qm_name "${QM_TEST_NAME}.ListingItsTests")
    add_test("${qm_name}" "${QM_CMAKE_COMMAND}" -E echo
      "${QM_TEST_EXECUTABLE} did not list its tests in ${qm_attempts} tries of ${qm_listing_timeout} s: ${qm_failure}")
    set_tests_properties("${qm_name}" PROPERTIES WILL_FAIL TRUE)
  endif()
endif()
