cmake_policy(VERSION 3.25)

# Run by CTest as it starts: lists the GoogleTest cases of every test executable and
# registers them. The executables whose list is out of date are listed all at once by
# the test runner (testkit/test_runner.cpp), each tried again when slow; one whose list
# still cannot be had becomes one failing test that says why, so the rest of the run goes
# on. A list is kept until its executable changes.
#
# Suites run together in one process, a batch of neighbouring suites of one executable
# holding at least qm_batch_cases cases or qm_batch_suites suites (the test
# "<executable>:<first suite>" or "<executable>:<first suite>..<last suite>", a fixture
# set-up that fails only when the process ended badly beyond its cases), and each case is
# a test of its own that reads its result from that run. Starting a sanitized executable
# costs more than most cases take; the suite limit keeps the slow suites (roads, office
# conversions) from piling into one long process. Each case of a suite listed in
# cmake/IsolatedSuites.txt is a batch of its own ("<executable>:<Suite.Case>").
#
# A batch's process takes one of the run's cores (the resource "cores" of the resource file
# written below, one per logical core), a result reader none: CTest starts the batches
# before the readers that wait on them, so only the cores keep it from starting every
# batch at once, and a reader runs as soon as its batch has ended instead of after the
# last batch has started.
# Set by the include file of qm_write_test_discovery: QM_TEST_RUNNER, QM_CMAKE_COMMAND,
# QM_ISOLATED_SUITES_FILE, QM_SUITES_DIR, QM_TEST_EXECUTABLES (name|exe|folder|base).

set(qm_skipped [===[SKIP_RETURN_CODE 77]===])
set(qm_batch_cases 30)
set(qm_batch_suites 6)
set(qm_core [===[RESOURCE_GROUPS cores:1]===])

function(qm_isolated_suites out)
  set(suites "")
  if(EXISTS "${QM_ISOLATED_SUITES_FILE}")
    file(STRINGS "${QM_ISOLATED_SUITES_FILE}" lines)
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      if(NOT line STREQUAL "" AND NOT line MATCHES "^#")
        list(APPEND suites "${line}")
      endif()
    endforeach()
  endif()
  set(${out} "${suites}" PARENT_SCOPE)
endfunction()

# The suites of a --gtest_list_tests output, each with its cases: "Suite." lines, then
# "  Test" lines, either possibly followed by a "# ..." comment. Sets <prefix>_SUITES and
# <prefix>_<index> for each suite's cases.
function(qm_parse_listing listing prefix)
  set(suites "")
  set(index -1)
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" listing "${listing}")
  foreach(line IN LISTS listing)
    string(REGEX REPLACE " +#.*$" "" line "${line}")
    if(line STREQUAL "")
      continue()
    endif()
    if(NOT line MATCHES "^  ")
      string(REGEX REPLACE "\\.$" "" suite "${line}")
      list(APPEND suites "${suite}")
      math(EXPR index "${index} + 1")
      set(cases_${index} "")
      continue()
    endif()
    string(STRIP "${line}" test)
    list(APPEND cases_${index} "${test}")
  endforeach()
  set(${prefix}_SUITES "${suites}" PARENT_SCOPE)
  if(index GREATER_EQUAL 0)
    foreach(i RANGE ${index})
      set(${prefix}_${i} "${cases_${i}}" PARENT_SCOPE)
    endforeach()
  endif()
endfunction()

# A batch run in one process, and its cases' results: the test `group` runs the GoogleTest
# filter `filter` with its output and results in `place`; `cases` are its cases as
# Suite.Case.
function(qm_batch_lines exe folder group place filter cases out)
  set(lines
"add_test([==[${group}]==] [==[${QM_TEST_RUNNER}]==] group [==[${place}]==] [==[${exe}]==] [==[${filter}]==])
set_tests_properties([==[${group}]==] PROPERTIES WORKING_DIRECTORY [==[${folder}]==] FIXTURES_SETUP [==[${group}]==] FIXTURES_REQUIRED qm_program_folder TIMEOUT 3600 ${qm_core})
")
  foreach(name IN LISTS cases)
    string(APPEND lines
"add_test([==[${name}]==] [==[${QM_TEST_RUNNER}]==] result [==[${place}]==] [==[${exe}]==] [==[${name}]==])
set_tests_properties([==[${name}]==] PROPERTIES ${qm_skipped} FIXTURES_REQUIRED [==[${group};qm_program_folder]==])
")
  endforeach()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# A batch of neighbouring suites; `suites` holds its suites, `cases` their cases.
function(qm_suites_batch_lines exe target folder suites cases out)
  list(GET suites 0 first)
  list(GET suites -1 last)
  string(REPLACE "/" "~" place "${first}")
  set(group "${target}:${first}")
  if(NOT last STREQUAL first)
    set(group "${group}..${last}")
  endif()
  list(TRANSFORM suites APPEND ".*" OUTPUT_VARIABLE patterns)
  string(REPLACE ";" ":" filter "${patterns}")
  qm_batch_lines("${exe}" "${folder}" "${group}" "${QM_SUITES_DIR}/${target}/${place}" "${filter}" "${cases}" lines)
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# A case that runs in a process of its own: a batch of that one case.
function(qm_case_batch_lines exe target folder name out)
  string(REPLACE "/" "~" place "${name}")
  qm_batch_lines("${exe}" "${folder}" "${target}:${name}" "${QM_SUITES_DIR}/${target}/${place}" "${name}" "${name}" lines)
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# The CTest lines of one executable's listing.
function(qm_test_lines target exe folder listing out)
  qm_isolated_suites(isolated)
  qm_parse_listing("${listing}" parsed)
  set(lines "")
  set(index 0)
  set(batch "")
  set(batch_cases "")
  foreach(suite IN LISTS parsed_SUITES)
    set(cases "${parsed_${index}}")
    math(EXPR index "${index} + 1")
    if(suite IN_LIST isolated)
      foreach(test IN LISTS cases)
        qm_case_batch_lines("${exe}" "${target}" "${folder}" "${suite}.${test}" case)
        string(APPEND lines "${case}")
      endforeach()
      continue()
    endif()
    list(APPEND batch "${suite}")
    list(TRANSFORM cases PREPEND "${suite}." OUTPUT_VARIABLE named)
    list(APPEND batch_cases ${named})
    list(LENGTH batch suite_count)
    list(LENGTH batch_cases case_count)
    if(case_count GREATER_EQUAL qm_batch_cases OR suite_count GREATER_EQUAL qm_batch_suites)
      qm_suites_batch_lines("${exe}" "${target}" "${folder}" "${batch}" "${batch_cases}" group)
      string(APPEND lines "${group}")
      set(batch "")
      set(batch_cases "")
    endif()
  endforeach()
  if(batch)
    qm_suites_batch_lines("${exe}" "${target}" "${folder}" "${batch}" "${batch_cases}" group)
    string(APPEND lines "${group}")
  endif()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# A tests file holds while it is newer than its executable, the list of isolated suites
# and this script.
function(qm_tests_file_current tests_file exe out)
  set(current TRUE)
  foreach(source "${exe}" "${QM_ISOLATED_SUITES_FILE}" "${CMAKE_CURRENT_LIST_FILE}")
    if(NOT EXISTS "${tests_file}" OR "${source}" IS_NEWER_THAN "${tests_file}")
      set(current FALSE)
    endif()
  endforeach()
  set(${out} ${current} PARENT_SCOPE)
endfunction()

# The executables whose tests file does not hold, listed at once.
set(qm_stale "")
foreach(entry IN LISTS QM_TEST_EXECUTABLES)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 1 exe)
  list(GET fields 3 base)
  qm_tests_file_current("${base}_tests.cmake" "${exe}" current)
  if(EXISTS "${exe}" AND NOT current)
    list(APPEND qm_stale "${exe}" "${base}.listing")
  endif()
endforeach()
if(qm_stale)
  execute_process(COMMAND "${QM_TEST_RUNNER}" list ${qm_stale})
endif()

# One executable's tests: from its fresh listing, its tests file, or a failing test that
# says why there is neither.
function(qm_register_tests target exe folder base)
  set(tests_file "${base}_tests.cmake")
  if(NOT EXISTS "${exe}")
    add_test([==[${target}.NotBuilt]==] [==[${target}_NOT_BUILT]==])
    return()
  endif()
  if(EXISTS "${base}.listing" AND "${base}.listing" IS_NEWER_THAN "${exe}")
    file(READ "${base}.listing" listing)
    qm_test_lines("${target}" "${exe}" "${folder}" "${listing}" lines)
    file(WRITE "${tests_file}" "${lines}")
    file(REMOVE "${base}.listing")
  endif()
  qm_tests_file_current("${tests_file}" "${exe}" current)
  if(current)
    include("${tests_file}")
    return()
  endif()
  file(REMOVE "${tests_file}")
  set(failure "(no listing)")
  if(EXISTS "${base}.listing.error")
    file(READ "${base}.listing.error" failure)
  endif()
  add_test("${target}.ListingItsTests" "${QM_CMAKE_COMMAND}" -E echo
    "${exe} did not list its tests: ${failure}")
  set_tests_properties("${target}.ListingItsTests" PROPERTIES WILL_FAIL TRUE)
endfunction()

foreach(entry IN LISTS QM_TEST_EXECUTABLES)
  string(REPLACE "|" ";" fields "${entry}")
  qm_register_tests(${fields})
endforeach()

# The run's cores, one per logical core of this machine, as CTest's resource file.
cmake_host_system_information(RESULT qm_cores QUERY NUMBER_OF_LOGICAL_CORES)
cmake_path(GET QM_SUITES_DIR PARENT_PATH qm_testing)
set(CTEST_RESOURCE_SPEC_FILE "${qm_testing}/cores.json")
file(WRITE "${CTEST_RESOURCE_SPEC_FILE}"
  "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"cores\": [{\"id\": \"0\", \"slots\": ${qm_cores}}]}]}\n")
