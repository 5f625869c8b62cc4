# Helpers that give every target of ours the same build rules.

# The sanitized and fuzz builds compile a target's sources a few at a time in one
# translation unit, which parses the standard, Qt and test-framework headers and emits
# their inline code once per batch rather than once per file: the build takes about a
# third of the compile time. A source file's helpers in its anonymous namespace therefore
# carry names of their own within the target, and a file-local macro is #undef'd at the
# file's end. The release build compiles each file on its own.
set(QM_UNITY_BATCH 8)
function(qm_unity_sources target)
  if(QM_SANITIZE OR QM_FUZZ)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QM_UNITY_BATCH})
    # A file's anonymous-namespace class used by a class of a file included into the same
    # batch, which g++ reports as if it came from a header.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# Warnings as errors and hidden visibility for code of ours.
function(qm_target_defaults target)
  target_compile_options(${target} PRIVATE ${QM_WARNINGS})
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  qm_unity_sources(${target})
endfunction()

set(QM_DISCOVER_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/QmDiscoverTests.cmake)

# A check of the built tree that is not a GoogleTest case takes one of the run's cores, as
# a batch of cases does (cmake/QmDiscoverTests.cmake).
function(qm_test_takes_a_core name)
  set_tests_properties(${name} PROPERTIES RESOURCE_GROUPS cores:1)
endfunction()

# Registers the GoogleTest cases of a test executable with CTest, listed when CTest starts
# (cmake/QmDiscoverTests.cmake): a slow listing is tried again and never ends the run.
function(qm_discover_tests target)
  set_property(GLOBAL APPEND PROPERTY QM_TEST_EXECUTABLES
    "${target}|$<TARGET_FILE:${target}>|${CMAKE_CURRENT_BINARY_DIR}|${CMAKE_CURRENT_BINARY_DIR}/${target}")
endfunction()

# The one file CTest includes as it starts, for every executable of qm_discover_tests:
# call once, after the last.
function(qm_write_test_discovery)
  get_property(executables GLOBAL PROPERTY QM_TEST_EXECUTABLES)
  set(include "${CMAKE_BINARY_DIR}/qm_discover_tests.cmake")
  string(REPLACE ";" "]==]\n  [==[" entries "${executables}")
  file(GENERATE OUTPUT "${include}" CONTENT
"set(QM_TEST_RUNNER [==[$<TARGET_FILE:qm_test_runner>]==])
set(QM_CMAKE_COMMAND [==[${CMAKE_COMMAND}]==])
set(QM_ISOLATED_SUITES_FILE [==[${PROJECT_SOURCE_DIR}/cmake/IsolatedSuites.txt]==])
set(QM_SUITES_DIR [==[${CMAKE_BINARY_DIR}/Testing/suites]==])
set(QM_TEST_EXECUTABLES
  [==[${entries}]==])
include([==[${QM_DISCOVER_SCRIPT}]==])
")
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES "${include}")
endfunction()

# Test sources build without optimisation, without the undefined-behaviour checks and
# without debug information in the sanitized build: the code under test keeps its -O1 -g1
# and both sanitizers, and the test bodies, half the build, compile in a fraction of the
# time (a report in a test body names its function; the assertion names its line).
function(qm_test_source_flags target)
  if(QM_SANITIZE)
    target_compile_options(${target} PRIVATE -O0 -g0 -fno-sanitize=undefined)
  endif()
endfunction()


# A GoogleTest test of the folder that calls this: an interface library of that name carries
# its sources and libraries (so add_dependencies, target_link_libraries and
# target_compile_definitions with INTERFACE on the name keep working), and all the tests of
# one folder build into one executable, <component>_tests, made when CMake leaves the folder.
# The component is the folder's path without libs/ and /tests: platform_tests, tagutil_tests,
# explorer_base_tests.
# qm_add_test(name SOURCES a.cpp b.cpp LIBS lib1 lib2)
function(qm_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  list(TRANSFORM T_SOURCES PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/" REGEX "^[^/]")
  add_library(${name} INTERFACE)
  target_sources(${name} INTERFACE ${T_SOURCES})
  target_link_libraries(${name} INTERFACE ${T_LIBS} QmTestKit GTest::gtest GTest::gmock)
  get_property(tests DIRECTORY PROPERTY QM_FOLDER_TESTS)
  if(NOT tests)
    cmake_language(DEFER CALL qm_folder_test_executable)
  endif()
  set_property(DIRECTORY APPEND PROPERTY QM_FOLDER_TESTS ${name})
endfunction()

# The name of the test executable of the current folder.
function(qm_folder_test_name out)
  file(RELATIVE_PATH where ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "^libs/" "" where "${where}")
  string(REGEX REPLACE "/?tests$" "" where "${where}")
  string(REPLACE "/" "_" where "${where}")
  set(${out} ${where}_tests PARENT_SCOPE)
endfunction()

# The one executable of the folder's tests; the test kit's main sets the environment
# (program folder, offscreen Qt, sanitizer options, the home trap), so a test runs the
# same under CTest and on its own.
function(qm_folder_test_executable)
  get_property(tests DIRECTORY PROPERTY QM_FOLDER_TESTS)
  qm_folder_test_name(exe)
  add_executable(${exe})
  qm_target_defaults(${exe})
  qm_test_source_flags(${exe})
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${exe} PRIVATE ${tests})
  add_dependencies(${exe} qm_test_runner)
  qm_discover_tests(${exe})
endfunction()
