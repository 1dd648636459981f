# Fails when the command line, linked alone (the link map MAP of
# cli_link_probe), takes in a file of the framework above its validators:
# a view, a menu, a control, a dialog, the editor, the program or a driver.
# Run with -DMAP=<link map>.
cmake_minimum_required(VERSION 3.25)
file(READ ${MAP} map)
set(view_targets tv_driver tv_terminal tv_views tv_menus tv_controls tv_dialogs tv_editor tv_program)
set(taken "")
foreach(target IN LISTS view_targets)
  string(REGEX MATCHALL "lib${target}\\.a\\([^)]+\\)" members "${map}")
  list(REMOVE_DUPLICATES members)
  list(APPEND taken ${members})
endforeach()
string(FIND "${map}" "libtv_core.a(" any_tv)
if(any_tv EQUAL -1)
  message(FATAL_ERROR "${MAP} names no file of the framework: the check reads nothing")
endif()
if(taken)
  list(JOIN taken "\n  " text)
  message(FATAL_ERROR "The command line links files of the framework's views:\n  ${text}")
endif()
message(STATUS "The command line links none of the framework's views")
