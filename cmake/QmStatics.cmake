# The test MutableStatics: the files of ours that may hold mutable statics are those listed
# in cmake/QmMutableStatics.txt; the check (cmake/QmCheckStatics.cmake) reads the built
# objects. qm_mutable_statics_check(): call once all targets exist.

set(QM_STATICS_CHECK ${CMAKE_CURRENT_LIST_DIR}/QmCheckStatics.cmake)
set(QM_STATICS_LIST ${CMAKE_CURRENT_LIST_DIR}/QmMutableStatics.txt)

function(qm_mutable_statics_check)
  add_test(NAME MutableStatics
    COMMAND ${CMAKE_COMMAND} -DQM_BUILD_DIR=${CMAKE_BINARY_DIR} -DQM_SOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DQM_ALLOWED=${QM_STATICS_LIST} -DQM_NINJA=${CMAKE_MAKE_PROGRAM} -P ${QM_STATICS_CHECK})
  qm_test_takes_a_core(MutableStatics)
endfunction()
