# The test MutableStatics: fails naming each source file of ours (tests, the test kit,
# benchmarks and fuzz targets aside) that defines a mutable static and is not in the list of
# files allowed to (cmake/QmMutableStatics.txt), and each listed file that holds none. A
# mutable static is a variable of static or thread storage that its object file keeps in a
# writable section (.data, .bss and their thread-local kinds, not .data.rel.ro): namespace-
# scope and function-local statics, static members, thread_locals. Objects declared const
# or constexpr are not mutable, even when they are made at start-up (a const std::string).
# cmake -DQM_BUILD_DIR=<dir> -DQM_SOURCE_DIR=<dir> -DQM_ALLOWED=<list> -DQM_NINJA=<ninja>
#       -P QmCheckStatics.cmake

cmake_minimum_required(VERSION 3.25)

# The objects of our sources, from the compile commands: "object=source" pairs.
function(qm_objects out)
  file(READ "${QM_BUILD_DIR}/compile_commands.json" commands)
  string(REGEX MATCHALL " -o [^ ]+\\.o -c [^ \"]+" pairs "${commands}")
  set(result "")
  foreach(pair IN LISTS pairs)
    string(REGEX REPLACE "^ -o ([^ ]+) -c ([^ ]+)$" "\\1=\\2" pair "${pair}")
    string(REGEX REPLACE "^[^=]*=" "" source "${pair}")
    if(NOT source MATCHES "^${QM_SOURCE_DIR}/" OR source MATCHES "^${QM_BUILD_DIR}/")
      continue()
    endif()
    file(RELATIVE_PATH relative "${QM_SOURCE_DIR}" "${source}")
    if(relative MATCHES "(^|/)tests/|^testkit/|^bench/|^fuzz/")
      continue()
    endif()
    string(REGEX REPLACE "=.*$" "=${relative}" pair "${pair}")
    list(APPEND result "${pair}")
  endforeach()
  list(REMOVE_DUPLICATES result)
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# Symbols of the standard library, the compiler, the sanitizers, Qt and GoogleTest.
set(qm_foreign "^(guard variable for |typeinfo|vtable|VTT|DW\\.ref\\.|__odr_asan|___asan|__asan|std::|__gnu_cxx::|__cxxabiv1::|Qt|QMetaType|testing::)")

# True in `out` when the file declares `name` const: a declaration at namespace scope (no
# indent) or a static one whose type is const (no pointer after the const), or one whose
# name follows "const" directly (a const pointer).
function(qm_declared_const file name out)
  set(key "text_${file}")
  if(NOT DEFINED ${key})
    file(READ "${QM_SOURCE_DIR}/${file}" text)
    set(${key} "\n${text}" PARENT_SCOPE)
    set(${key} "\n${text}")
  endif()
  set(tail "[^A-Za-z0-9_\n]${name} *[=({[;]")
  set(result FALSE)
  foreach(pattern
      "\n(inline +)?(const|constexpr) [^\n=*;(]*${tail}"
      "\n *static +(inline +)?(const|constexpr) [^\n=*;(]*${tail}"
      "\n[^ \n][^\n=;(]*[^A-Za-z0-9_]const +${name} *[=({[;]"
      "\n *static [^\n=;(]*[^A-Za-z0-9_]const +${name} *[=({[;]")
    if("${${key}}" MATCHES "${pattern}")
      set(result TRUE)
      break()
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The header of ours that defines an inline variable `name`, from the headers the object
# was compiled with (Ninja's record, paths relative to the build folder); empty when none
# does.
function(qm_inline_header object name out)
  set(key "headers_${object}")
  if(NOT DEFINED ${key})
    execute_process(COMMAND "${QM_NINJA}" -C "${QM_BUILD_DIR}" -t deps "${object}" OUTPUT_VARIABLE deps)
    string(REGEX MATCHALL "\n +[^\n]+\\.h" lines "${deps}")
    set(headers "")
    foreach(line IN LISTS lines)
      string(STRIP "${line}" header)
      get_filename_component(header "${header}" ABSOLUTE BASE_DIR "${QM_BUILD_DIR}")
      if(header MATCHES "^${QM_SOURCE_DIR}/" AND NOT header MATCHES "^${QM_BUILD_DIR}/")
        list(APPEND headers "${header}")
      endif()
    endforeach()
    set(${key} "${headers}" PARENT_SCOPE)
    set(${key} "${headers}")
  endif()
  foreach(header IN LISTS ${key})
    file(READ "${header}" text)
    if("\n${text}" MATCHES "\n(static +)?inline [^;]*[^A-Za-z0-9_]${name} *[{=(]")
      file(RELATIVE_PATH relative "${QM_SOURCE_DIR}" "${header}")
      set(${out} "${relative}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

qm_objects(pairs)
set(objects "")
set(problems "")
foreach(pair IN LISTS pairs)
  string(REGEX REPLACE "=.*$" "" object "${pair}")
  string(REGEX REPLACE "^[^=]*=" "" source "${pair}")
  if(NOT EXISTS "${QM_BUILD_DIR}/${object}")
    string(APPEND problems "  ${object} is not built: build first\n")
    continue()
  endif()
  list(APPEND objects "${object}")
  set("source_${object}" "${source}")
endforeach()

execute_process(
  COMMAND objdump -t -C ${objects}
  COMMAND grep -E "file format| O \\.(bss|data)|\\.(tbss|tdata)"
  WORKING_DIRECTORY "${QM_BUILD_DIR}"
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE result)
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" listing "${listing}")

set(found_files "")
set(inline_seen "")
foreach(line IN LISTS listing)
  if(line MATCHES "^(.+\\.o):[ \t]+file format")
    set(object "${CMAKE_MATCH_1}")
    continue()
  endif()
  # Seven flag characters: the binding (l, g, u), weak (w), ..., the kind (O an object;
  # a thread-local one has none).
  if(NOT line MATCHES "^[0-9a-f]+ (.)(.)....([O ]) ([^\t ]+)\t[0-9a-f]+ (\\.hidden )?(.+)$")
    continue()
  endif()
  set(binding "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
  set(section "${CMAKE_MATCH_4}")
  set(symbol "${CMAKE_MATCH_6}")
  if(CMAKE_MATCH_3 STREQUAL " " AND NOT section MATCHES "^\\.(tbss|tdata)")
    continue()
  endif()
  if(section MATCHES "^\\.data\\.rel\\.ro" OR symbol MATCHES "${qm_foreign}")
    continue()
  endif()
  string(REGEX REPLACE "\\[abi:[^]]*\\]" "" name "${symbol}")
  string(REGEX REPLACE "^.*::" "" name "${name}")
  set(file "${source_${object}}")
  if(binding MATCHES "u|w")
    if("${symbol}" IN_LIST inline_seen)
      continue()
    endif()
    list(APPEND inline_seen "${symbol}")
    qm_inline_header("${object}" "${name}" header)
    if(header)
      set(file "${header}")
    endif()
  endif()
  qm_declared_const("${file}" "${name}" const)
  if(const)
    continue()
  endif()
  list(APPEND found_files "${file}")
  string(REPLACE ";" "\\;" symbol "${symbol}")
  list(APPEND "symbols_${file}" "${symbol}")
endforeach()
list(REMOVE_DUPLICATES found_files)

file(STRINGS "${QM_ALLOWED}" allowed REGEX "^[^#]")
set(listed "")
foreach(entry IN LISTS allowed)
  string(REGEX REPLACE "[ \t]*#.*$" "" entry "${entry}")
  string(STRIP "${entry}" entry)
  if(entry)
    list(APPEND listed "${entry}")
  endif()
endforeach()

foreach(file IN LISTS found_files)
  if(NOT file IN_LIST listed)
    list(JOIN "symbols_${file}" ", " names)
    string(APPEND problems "  ${file} defines mutable statics and is not listed: ${names}\n")
  endif()
endforeach()
foreach(file IN LISTS listed)
  if(NOT file IN_LIST found_files)
    string(APPEND problems "  ${file} is listed but defines no mutable static\n")
  endif()
endforeach()

if(problems)
  get_filename_component(list_name "${QM_ALLOWED}" NAME)
  message(FATAL_ERROR "Mutable statics outside the files of cmake/${list_name}:\n${problems}"
    "Make the state const, or register its reset (win::ModuleState) and list the file.")
endif()
list(LENGTH found_files count)
list(LENGTH objects object_count)
message(STATUS "${count} listed files hold mutable statics; no other of the ${object_count} objects does")
