# The explorer's layers: each folder of explorer/ is one layer, its forms/ folder another, and
# each line names the layers that a layer's code may include, directly or through them. The
# base is at the bottom, the shared services and small forms above it, then the feature
# folders, and the main window, which wires every command, on top. A feature reaches the main
# window only through the seams the main window gives it (its command tables, MainWindowCalls).
#
# A folder's tests may include what its code and its forms may include, and the test helpers
# of those layers and of explorer/tests; explorer/main.cpp and explorer/tests may include all.
# The test ExplorerLayers (cmake/QmCheckExplorerLayers.cmake) fails on an include against
# this graph, and qm_explorer_link_layers links each layer's library with those it names.
set(QM_EXPLORER_LAYERS
  # Trace, error report, program-wide values, the traced call boundary (base/boundary), paths,
  # settings store, files and tagged text, the sorted collection, the small forms' seams, and
  # the declarations of the main window's settings and views.
  "base:"
  "base/forms: base"
  # Project store: working directories, masters, jobs, their files, and loading them into views.
  "projects: base"
  "projects/forms: projects common/forms"
  # Shared services and small forms: temporary folder, zip, warnings, backup prompt, help, ...
  "common: projects"
  "common/forms: common"
  # Section operations.
  "sections: common"
  "sections/forms: sections common/forms"
  # The feature folders.
  "printing: sections"
  "printing/forms: printing common/forms"
  "addsections: sections printing"
  "addsections/forms: addsections common/forms sections/forms"
  # Tailoring exports its options through the report writer and the export dialogs' module.
  "tailoring: sections printing reports"
  "tailoring/forms: tailoring common/forms sections/forms"
  "properties: sections printing"
  "properties/forms: properties common/forms sections/forms"
  "backup: sections printing"
  "backup/forms: backup common/forms sections/forms"
  "reports: sections printing"
  "reports/forms: reports common/forms sections/forms"
  "support: sections printing"
  "support/forms: support common/forms sections/forms"
  # The main window.
  "mainwindow: printing addsections tailoring properties backup reports support"
  "mainwindow/forms: mainwindow base/forms common/forms projects/forms sections/forms printing/forms"
  "mainwindow/forms: addsections/forms tailoring/forms properties/forms backup/forms reports/forms"
  "mainwindow/forms: support/forms"
)

# The layers a layer names on its lines, into out; a layer not in the graph is an error.
function(qm_explorer_layer_deps layer out)
  set(found OFF)
  set(deps "")
  foreach(line IN LISTS QM_EXPLORER_LAYERS)
    string(REGEX MATCH "^([^:]+):(.*)$" _ "${line}")
    if(CMAKE_MATCH_1 STREQUAL layer)
      set(found ON)
      string(STRIP "${CMAKE_MATCH_2}" named)
      if(named)
        string(REGEX REPLACE " +" ";" named "${named}")
        list(APPEND deps ${named})
      endif()
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "explorer/${layer} is not a layer of cmake/QmExplorerLayers.cmake")
  endif()
  set(${out} "${deps}" PARENT_SCOPE)
endfunction()

# The static library of the layer of the folder that calls this (explorer/<layer>). FORMS: a
# layer of Qt forms; every other layer is headless, listed in QM_EXPLORER_HEADLESS_LAYERS for
# the GuiFree tests. qm_explorer_link_layers links it once every layer's library exists.
# qm_explorer_layer(<target> [FORMS] SOURCES a.cpp b.cpp)
function(qm_explorer_layer target)
  cmake_parse_arguments(L "FORMS" "" "SOURCES" ${ARGN})
  file(RELATIVE_PATH layer ${PROJECT_SOURCE_DIR}/explorer ${CMAKE_CURRENT_SOURCE_DIR})
  if(L_FORMS)
    set(layer ${layer}/forms)
  endif()
  qm_explorer_layer_deps(${layer} deps)
  add_library(${target} STATIC ${L_SOURCES})
  qm_target_defaults(${target})
  set_property(GLOBAL PROPERTY QM_EXPLORER_LAYER_TARGET_${layer} ${target})
  set_property(GLOBAL APPEND PROPERTY QM_EXPLORER_LAYERS_BUILT ${layer})
  if(L_FORMS)
    target_link_libraries(${target} PUBLIC QmPlatformQt Qt6::Widgets)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  else()
    set_property(GLOBAL APPEND PROPERTY QM_EXPLORER_HEADLESS_LAYERS ${target})
  endif()
endfunction()

# Links each layer's library with the libraries of the layers its lines name; a layer not
# built yet passes on the layers it names.
function(qm_explorer_link_layers)
  get_property(built GLOBAL PROPERTY QM_EXPLORER_LAYERS_BUILT)
  foreach(layer IN LISTS built)
    get_property(target GLOBAL PROPERTY QM_EXPLORER_LAYER_TARGET_${layer})
    qm_explorer_layer_deps(${layer} deps)
    while(deps)
      list(POP_FRONT deps dep)
      get_property(dep_target GLOBAL PROPERTY QM_EXPLORER_LAYER_TARGET_${dep})
      if(dep_target)
        target_link_libraries(${target} PUBLIC ${dep_target})
      else()
        qm_explorer_layer_deps(${dep} more)
        list(APPEND deps ${more})
      endif()
    endwhile()
  endforeach()
endfunction()

# The test ExplorerLayers.
function(qm_explorer_layers_test)
  add_test(NAME ExplorerLayers
    COMMAND ${CMAKE_COMMAND} -DQM_EXPLORER_DIR=${PROJECT_SOURCE_DIR}/explorer
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/QmCheckExplorerLayers.cmake)
  qm_test_takes_a_core(ExplorerLayers)
endfunction()

# The test HostFiles (cmake/QmCheckHostFiles.cmake): host files touched only in platform/.
function(qm_host_files_test)
  add_test(NAME HostFiles
    COMMAND ${CMAKE_COMMAND} -DQM_SOURCE_DIR=${PROJECT_SOURCE_DIR}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/QmCheckHostFiles.cmake)
  qm_test_takes_a_core(HostFiles)
endfunction()
