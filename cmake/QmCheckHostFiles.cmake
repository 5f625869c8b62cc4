# The test HostFiles: fails naming each source file outside platform/ that touches host files
# or the environment itself (std::filesystem, win::HostPath, getenv), with the line that holds
# it. Only platform/ turns Windows paths into host paths, so the drive map's refusals and the
# folder listings hold everywhere. Tests, and a program's main file (the one defining main),
# may; so may the files of cmake/QmHostFileCallers.txt, each with its reason.
# cmake -DQM_SOURCE_DIR=<source> -P QmCheckHostFiles.cmake

cmake_minimum_required(VERSION 3.25)

set(folders explorer editor libs tables tagformat helpers extend)
set(host_call "std::filesystem|HostPath|getenv|#[ \t]*include[ \t]*<filesystem>")

file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/QmHostFileCallers.txt allowed REGEX "^[^#]")
list(TRANSFORM allowed REPLACE "[ \t].*$" "")

set(sources "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE found RELATIVE ${QM_SOURCE_DIR} ${QM_SOURCE_DIR}/${folder}/*.h ${QM_SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND sources ${found})
endforeach()
list(SORT sources)
list(FILTER sources EXCLUDE REGEX "(^|/)tests/")

set(problems "")
set(count 0)
foreach(source IN LISTS sources)
  math(EXPR count "${count} + 1")
  if(source IN_LIST allowed)
    continue()
  endif()
  file(STRINGS ${QM_SOURCE_DIR}/${source} calls REGEX "${host_call}")
  if(NOT calls)
    continue()
  endif()
  file(STRINGS ${QM_SOURCE_DIR}/${source} main REGEX "^int main\\(")
  if(main)
    continue()
  endif()
  foreach(line IN LISTS calls)
    string(STRIP "${line}" line)
    string(APPEND problems "  ${source}: ${line}\n")
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Host files touched outside platform/ (use its calls instead):\n${problems}")
endif()
message(STATUS "${count} sources, none touching host files outside platform/")
