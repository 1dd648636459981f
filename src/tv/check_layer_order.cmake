# Fails when a file of the framework includes a header of a folder that
# stands above its own in the layer order (src/tv/CMakeLists.txt).
# Run with -DTV_DIR=<src/tv> -DTV_LAYER_ORDER=<folders, lowest first>
# -DTV_LAYER_EXCEPTIONS=<file:folder pairs that may still reach up>.
cmake_minimum_required(VERSION 3.25)
set(rank 0)
foreach(folder IN LISTS TV_LAYER_ORDER)
  set(rank_of_${folder} ${rank})
  math(EXPR rank "${rank} + 1")
endforeach()

set(violations "")
foreach(folder IN LISTS TV_LAYER_ORDER)
  file(GLOB files RELATIVE ${TV_DIR} ${TV_DIR}/${folder}/*.h ${TV_DIR}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${TV_DIR}/${file} includes REGEX "^#include \"tv/[a-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"tv/([a-z_]+)/.*" "\\1" used "${line}")
      if(NOT DEFINED rank_of_${used})
        list(APPEND violations "${file}: ${line} (a folder not in the order)")
      elseif(${rank_of_${used}} GREATER ${rank_of_${folder}} AND NOT "${file}:${used}" IN_LIST TV_LAYER_EXCEPTIONS)
        list(APPEND violations "${file}: ${line} (${used} stands above ${folder})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Includes against the framework's layer order:\n  ${text}")
endif()
message(STATUS "The framework's includes follow its layer order")
