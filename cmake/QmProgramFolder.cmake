# The tests must leave the program folder as the build made it: a snapshot before the
# first test (which also checks the data files against data/) and a check after the last
# one, as CTest fixtures that every discovered test requires (cmake/QmDiscoverTests.cmake).
set(QM_PROGRAM_FOLDER_CHECK ${PROJECT_SOURCE_DIR}/cmake/QmProgramFolderCheck.cmake)
set(QM_PROGRAM_FOLDER_LIST ${CMAKE_BINARY_DIR}/program_folder.listing)
add_test(NAME ProgramFolder.Snapshot
  COMMAND ${CMAKE_COMMAND} -DMODE=snapshot -DDIR=${QM_PROGRAM_DIR} -DDATA=${PROJECT_SOURCE_DIR}/data
          -DLIST=${QM_PROGRAM_FOLDER_LIST} -P ${QM_PROGRAM_FOLDER_CHECK})
set_tests_properties(ProgramFolder.Snapshot PROPERTIES FIXTURES_SETUP qm_program_folder)
add_test(NAME ProgramFolder.Unchanged
  COMMAND ${CMAKE_COMMAND} -DMODE=check -DDIR=${QM_PROGRAM_DIR} -DLIST=${QM_PROGRAM_FOLDER_LIST}
          -P ${QM_PROGRAM_FOLDER_CHECK})
set_tests_properties(ProgramFolder.Unchanged PROPERTIES FIXTURES_CLEANUP qm_program_folder)
add_test(NAME ProgramFolder.CheckNamesEachChange
  COMMAND ${CMAKE_COMMAND} -DMODE=selftest -DWORK=${CMAKE_BINARY_DIR}/program_folder_selftest
          -P ${QM_PROGRAM_FOLDER_CHECK})
qm_test_takes_a_core(ProgramFolder.CheckNamesEachChange)
