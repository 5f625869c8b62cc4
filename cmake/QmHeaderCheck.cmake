# Every header of the system compiles on its own: one generated source per header, holding
# only its include, in one object library of the test build. The sources compile without
# optimisation, debug information or sanitizers and outside unity batches, so the check costs
# a parse of each header once (and nothing while ccache holds it).
# qm_header_check(<targets whose include paths and definitions the headers need>...)
# Headers of tests and benchmarks are left out.
function(qm_header_check)
  set(sources "")
  foreach(folder platform libs tagformat tables explorer editor helpers extend)
    file(GLOB_RECURSE headers RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    list(FILTER headers EXCLUDE REGEX "(^|/)(tests|bench)/")
    foreach(header IN LISTS headers)
      set(source ${CMAKE_BINARY_DIR}/header_check/${header}.cpp)
      file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
      list(APPEND sources ${source})
    endforeach()
  endforeach()
  add_library(QmHeaderCheck OBJECT ${sources})
  target_include_directories(QmHeaderCheck PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(QmHeaderCheck PRIVATE ${ARGN})
  # The include paths the libraries use inside (their private packages' headers among them).
  foreach(target IN LISTS ARGN)
    target_include_directories(QmHeaderCheck SYSTEM PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
  endforeach()
  target_compile_options(QmHeaderCheck PRIVATE ${QM_WARNINGS} -O0 -g0 -fno-sanitize=all)
endfunction()
