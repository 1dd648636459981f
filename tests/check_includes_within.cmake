# Fails when a file of one library includes a header of the project's sources
# (src/<folder>/...) from a folder it may not use: the lower libraries (text,
# the packet) stand below the framework and include nothing of it.
# Run with -DSOURCE_DIR=<the library's folder> -DALLOWED=<folders of src/ it may include>.
cmake_minimum_required(VERSION 3.25)
if(NOT ALLOWED)
  message(FATAL_ERROR "No allowed folders given: the check reads nothing")
endif()
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
file(GLOB project_folders RELATIVE ${SOURCE_DIR}/.. ${SOURCE_DIR}/../*)
set(violations "")
foreach(file IN LISTS files)
  file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^#include \"[a-z_]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" used "${line}")
    if(used IN_LIST project_folders AND NOT used IN_LIST ALLOWED)
      list(APPEND violations "${file}: ${line}")
    endif()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Includes of a folder this library may not use:\n  ${text}")
endif()
message(STATUS "Includes only of: ${ALLOWED}")
