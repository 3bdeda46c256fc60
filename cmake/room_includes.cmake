# Every header a room of src/ includes from another room is one of a room it names in
# CMakeLists.txt (zemb_room), so that the headers keep the direction that the libraries' links
# declare: a room that reached up to a room above it would build, as every room sees all of
# src/, and tie the two together unseen. ROOMS_FILE: one room a line, its name and then the
# rooms it uses; SOURCE_DIR: the tree. Run at configure time and as a test.
cmake_policy(VERSION 3.25)
file(STRINGS ${ROOMS_FILE} zemb_rooms)
set(zemb_faults "")
foreach(zemb_line IN LISTS zemb_rooms)
  string(STRIP "${zemb_line}" zemb_line)
  string(REPLACE " " ";" zemb_uses "${zemb_line}")
  list(POP_FRONT zemb_uses zemb_room)
  file(GLOB zemb_files ${SOURCE_DIR}/src/${zemb_room}/*.h ${SOURCE_DIR}/src/${zemb_room}/*.cpp)
  foreach(zemb_file IN LISTS zemb_files)
    file(STRINGS ${zemb_file} zemb_includes REGEX "^#include \"[a-z_]+/")
    foreach(zemb_include IN LISTS zemb_includes)
      string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" zemb_used "${zemb_include}")
      if(NOT zemb_used STREQUAL zemb_room AND NOT zemb_used IN_LIST zemb_uses)
        string(APPEND zemb_faults
          "  ${zemb_file}: ${zemb_include}: ${zemb_room} does not use ${zemb_used}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(zemb_faults)
  message(FATAL_ERROR "A room includes the headers of a room it does not name in "
    "CMakeLists.txt (zemb_room):\n${zemb_faults}")
endif()
