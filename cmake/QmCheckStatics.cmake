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

# The objects of our sources, from the compile commands: "object=sources" pairs, the
# sources of a unity batch (a generated file of #include lines) joined by "|". A batch of
# test sources only is left out; one that mixes them keeps them, for telling whose a
# static is.
function(qm_objects out)
  file(READ "${QM_BUILD_DIR}/compile_commands.json" commands)
  string(REGEX MATCHALL " -o [^ ]+\\.o -c [^ \"]+" pairs "${commands}")
  set(result "")
  foreach(pair IN LISTS pairs)
    string(REGEX REPLACE "^ -o ([^ ]+) -c ([^ ]+)$" "\\1" object "${pair}")
    string(REGEX REPLACE "^ -o ([^ ]+) -c ([^ ]+)$" "\\2" source "${pair}")
    set(sources "${source}")
    if(source MATCHES "^${QM_BUILD_DIR}/.*/Unity/unity_[0-9]+_cxx\\.cxx$")
      file(STRINGS "${source}" includes REGEX "^#include \"")
      list(TRANSFORM includes REPLACE "^#include \"(.*)\"$" "\\1")
      set(sources "${includes}")
    endif()
    set(relatives "")
    set(ours FALSE)
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "^${QM_SOURCE_DIR}/" OR source MATCHES "^${QM_BUILD_DIR}/")
        continue()
      endif()
      file(RELATIVE_PATH relative "${QM_SOURCE_DIR}" "${source}")
      list(APPEND relatives "${relative}")
      if(NOT relative MATCHES "${qm_not_checked}")
        set(ours TRUE)
      endif()
    endforeach()
    if(ours)
      list(JOIN relatives "|" relatives)
      list(APPEND result "${object}=${relatives}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES result)
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# The `files` (paths under the source folder) whose text matches the extended regular
# expression `pattern`, read as lines or, with the option -z, as one text. The pattern goes
# in a file, as a command's arguments cannot hold a semicolon.
function(qm_grep pattern files option out)
  set(pattern_file "${QM_BUILD_DIR}/Testing/Temporary/statics-pattern")
  file(WRITE "${pattern_file}" "${pattern}\n")
  execute_process(COMMAND grep -lE ${option} -f "${pattern_file}" ${files}
    WORKING_DIRECTORY "${QM_SOURCE_DIR}" OUTPUT_VARIABLE found)
  string(REGEX REPLACE "\n$" "" found "${found}")
  string(REPLACE "\n" ";" found "${found}")
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The first of `files` that is also in `among`; empty when none is.
function(qm_first_of files among out)
  set(${out} "" PARENT_SCOPE)
  foreach(file IN LISTS files)
    if(file IN_LIST among)
      set(${out} "${file}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# The first of `files` (paths under the source folder) that defines the static `name`:
# within the function `func` (a function-local static, declared static or thread_local on
# its line, in a file that defines the function), or at namespace scope (an unindented
# line, or a static one) when `func` is empty; empty when none does. grep reads the files,
# as CMake's regular expressions are slow over whole files.
function(qm_defining_file files name func out)
  set(declared "[^A-Za-z0-9_.>]${name} *[=({[;]")
  if(func)
    set(pattern "(static|thread_local) .*${declared}")
  else()
    set(pattern "^([^ ]|[[:blank:]]*static ).*${declared}")
  endif()
  qm_grep("${pattern}" "${files}" "" found)
  if(func AND found)
    qm_grep("[^A-Za-z0-9_.>]${func} *(<[^;{]*>)? *\\([^;{()]*\\)[[:space:]]*((const|noexcept|override|->[^;{()]*)[[:space:]]*)*\\{"
            "${found}" -z found)
  endif()
  qm_first_of("${files}" "${found}" first)
  set(${out} "${first}" PARENT_SCOPE)
endfunction()

# The name of the function that holds the static `symbol` (demangled), empty for one at
# namespace scope or a static member: "Source" of "win::(anonymous namespace)::Source()::s".
function(qm_holding_function symbol out)
  string(REGEX REPLACE "::[^:]+$" "" scope "${symbol}")
  set(func "")
  if(scope MATCHES "\\)( const)?$")
    string(REGEX REPLACE "\\([^()]*\\)( const)?$" "" scope "${scope}")
    # Template arguments, innermost first.
    while(scope MATCHES "<[^<>]*>")
      string(REGEX REPLACE "<[^<>]*>" "" scope "${scope}")
    endwhile()
    string(REGEX REPLACE "^.*::" "" func "${scope}")
  endif()
  set(${out} "${func}" PARENT_SCOPE)
endfunction()

# The source of an object's `sources` that defines the static `name` of `func`. When none
# is seen to: the one that expands the header's macro that declares it, else one that may
# hold statics, else the first.
function(qm_defining_source object sources name func out)
  list(GET sources 0 file)
  list(LENGTH sources count)
  if(count GREATER 1)
    qm_defining_file("${sources}" "${name}" "${func}" found)
    if(NOT found)
      qm_macro_user("${object}" "${sources}" "${name}" found)
    endif()
    if(NOT found)
      qm_first_of("${sources}" "${listed}" found)
    endif()
    if(found)
      set(file "${found}")
    endif()
  endif()
  set(${out} "${file}" PARENT_SCOPE)
endfunction()

# Sources not checked: tests, the test kit, benchmarks and fuzz targets.
set(qm_not_checked "(^|/)tests/|^testkit/|^bench/|^fuzz/")

# Symbols of the standard library, the compiler, the sanitizers, Qt and GoogleTest.
set(qm_foreign "^(guard variable for |typeinfo|vtable|VTT|DW\\.ref\\.|__odr_asan|___asan|__asan|std::|__gnu_cxx::|__cxxabiv1::|Qt|QMetaType|testing::)")

# The text of a source file of ours, read once, after a newline.
function(qm_source_text file out)
  get_property(read GLOBAL PROPERTY "text_${file}" SET)
  if(NOT read)
    file(READ "${QM_SOURCE_DIR}/${file}" text)
    set_property(GLOBAL PROPERTY "text_${file}" "\n${text}")
  endif()
  get_property(text GLOBAL PROPERTY "text_${file}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# True in `out` when the file declares `name` const: a declaration at namespace scope (no
# indent) or a static one whose type is const (no pointer after the const), or one whose
# name follows "const" directly (a const pointer).
function(qm_declared_const file name out)
  qm_source_text("${file}" text)
  set(tail "[^A-Za-z0-9_\n]${name} *[=({[;]")
  set(result FALSE)
  foreach(pattern
      "\n(inline +)?(const|constexpr) [^\n=*;(]*${tail}"
      "\n *static +(inline +)?(const|constexpr) [^\n=*;(]*${tail}"
      "\n[^ \n][^\n=;(]*[^A-Za-z0-9_]const +${name} *[=({[;]"
      "\n *static [^\n=;(]*[^A-Za-z0-9_]const +${name} *[=({[;]")
    if("${text}" MATCHES "${pattern}")
      set(result TRUE)
      break()
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The headers of ours the object was compiled with (Ninja's record, paths relative to the
# build folder, made absolute), read once.
function(qm_object_headers object out)
  get_property(read GLOBAL PROPERTY "headers_${object}" SET)
  if(NOT read)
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
    set_property(GLOBAL PROPERTY "headers_${object}" "${headers}")
  endif()
  get_property(headers GLOBAL PROPERTY "headers_${object}")
  set(${out} "${headers}" PARENT_SCOPE)
endfunction()

# The header of ours that defines an inline variable `name`, or the static `name` of an
# inline or template function `func`, from the headers the object was compiled with; empty
# when none does.
function(qm_inline_header object name func out)
  qm_object_headers("${object}" headers)
  if(func AND headers)
    list(TRANSFORM headers REPLACE "^${QM_SOURCE_DIR}/" "" OUTPUT_VARIABLE relatives)
    qm_defining_file("${relatives}" "${name}" "${func}" header)
    if(header)
      set(${out} "${header}" PARENT_SCOPE)
      return()
    endif()
  endif()
  foreach(header IN LISTS headers)
    file(READ "${header}" text)
    if("\n${text}" MATCHES "\n(static +)?inline [^;]*[^A-Za-z0-9_]${name} *[{=(]")
      file(RELATIVE_PATH relative "${QM_SOURCE_DIR}" "${header}")
      set(${out} "${relative}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# The first of `sources` that expands a macro of the object's headers that declares the
# static `name` (a header's "#define ...(...)" that holds it); empty when none does.
function(qm_macro_user object sources name out)
  set(${out} "" PARENT_SCOPE)
  qm_object_headers("${object}" headers)
  if(NOT headers)
    return()
  endif()
  list(TRANSFORM headers REPLACE "^${QM_SOURCE_DIR}/" "")
  qm_grep("[^A-Za-z0-9_.>]${name} *[=({[;].*\\\\$" "${headers}" "" holders)
  set(macros "")
  foreach(header IN LISTS holders)
    file(STRINGS "${QM_SOURCE_DIR}/${header}" defines REGEX "^#define [A-Za-z_0-9]+\\(")
    list(TRANSFORM defines REPLACE "^#define ([A-Za-z_0-9]+).*$" "\\1")
    list(APPEND macros ${defines})
  endforeach()
  if(NOT macros)
    return()
  endif()
  list(JOIN macros "|" alternatives)
  qm_grep("(^|[^A-Za-z0-9_])(${alternatives}) *\\(" "${sources}" "" users)
  qm_first_of("${sources}" "${users}" first)
  set(${out} "${first}" PARENT_SCOPE)
endfunction()

file(STRINGS "${QM_ALLOWED}" allowed REGEX "^[^#]")
set(listed "")
foreach(entry IN LISTS allowed)
  string(REGEX REPLACE "[ \t]*#.*$" "" entry "${entry}")
  string(STRIP "${entry}" entry)
  if(entry)
    list(APPEND listed "${entry}")
  endif()
endforeach()

qm_objects(pairs)
set(objects "")
set(problems "")
foreach(pair IN LISTS pairs)
  string(REGEX REPLACE "=.*$" "" object "${pair}")
  string(REGEX REPLACE "^[^=]*=" "" sources "${pair}")
  string(REPLACE "|" ";" sources "${sources}")
  if(NOT EXISTS "${QM_BUILD_DIR}/${object}")
    string(APPEND problems "  ${object} is not built: build first\n")
    continue()
  endif()
  list(APPEND objects "${object}")
  set("sources_${object}" "${sources}")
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
  string(REGEX REPLACE "\\[abi:[^]]*\\]" "" plain "${symbol}")
  qm_holding_function("${plain}" func)
  qm_defining_source("${object}" "${sources_${object}}" "${name}" "${func}" file)
  if(binding MATCHES "u|w")
    if("${symbol}" IN_LIST inline_seen)
      continue()
    endif()
    list(APPEND inline_seen "${symbol}")
    qm_inline_header("${object}" "${name}" "${func}" header)
    if(header)
      set(file "${header}")
    endif()
  endif()
  if(file MATCHES "${qm_not_checked}")
    continue()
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
