# Helpers that give every target of ours the same build rules.

# Warnings as errors and hidden visibility for code of ours.
function(qm_target_defaults target)
  target_compile_options(${target} PRIVATE ${QM_WARNINGS})
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()

set(QM_DISCOVER_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/QmDiscoverTests.cmake)

# Registers the GoogleTest cases of a test executable with CTest, listed when CTest starts
# (cmake/QmDiscoverTests.cmake): a slow listing is tried again and never ends the run.
function(qm_discover_tests target)
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT
"set(QM_TEST_EXECUTABLE [==[$<TARGET_FILE:${target}>]==])
set(QM_TEST_NAME [==[${target}]==])
set(QM_TEST_WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(QM_TESTS_FILE [==[${base}_tests.cmake]==])
set(QM_CMAKE_COMMAND [==[${CMAKE_COMMAND}]==])
include([==[${QM_DISCOVER_SCRIPT}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# A GoogleTest executable registered with CTest; tests discovered at test time.
# qm_add_test(name SOURCES a.cpp b.cpp LIBS lib1 lib2)
function(qm_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  qm_target_defaults(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} QmTestKit GTest::gtest GTest::gmock)
  # The test kit's main sets the environment (program folder, offscreen Qt, sanitizer
  # options), so a test runs the same under CTest and on its own.
  qm_discover_tests(${name})
endfunction()
