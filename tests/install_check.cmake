# Installs a build into PREFIX and checks that what lands there has the layout the README
# promises, that the install manifest lists every file installed (zethm included), and that the
# installed programs run under both names.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DSOURCE_DIR=... -DBINDIR=bin -DMANDIR=share/man
#         -DDOCDIR=share/doc/zemb -DWITH_ZEMBDUMP=0|1 [-DCONFIG=...] -P install_check.cmake

cmake_minimum_required(VERSION 3.25)

function(join_lines out)
  string(REPLACE ";" "\n  " text "${ARGN}")
  set(${out} "  ${text}" PARENT_SCOPE)
endfunction()

# A manifest that a real install left in the build tree is put back as it was.
set(manifest ${BUILD_DIR}/install_manifest.txt)
if(EXISTS ${manifest})
  file(RENAME ${manifest} ${manifest}.before-check)
endif()
file(REMOVE_RECURSE ${PREFIX})
set(config_args)
if(CONFIG)
  set(config_args --config ${CONFIG})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} ${config_args}
  RESULT_VARIABLE status OUTPUT_VARIABLE install_log ERROR_VARIABLE install_log)
set(listed)
if(EXISTS ${manifest})
  file(STRINGS ${manifest} listed)
  file(REMOVE ${manifest})
endif()
if(EXISTS ${manifest}.before-check)
  file(RENAME ${manifest}.before-check ${manifest})
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${install_log}")
endif()

set(expected
  ${BINDIR}/zemb
  ${BINDIR}/zethm
  ${MANDIR}/man1/zemb.1
  ${MANDIR}/man1/zethm.1
  ${DOCDIR}/README.md)
file(GLOB_RECURSE decks RELATIVE ${SOURCE_DIR}/examples ${SOURCE_DIR}/examples/*.dat)
foreach(deck IN LISTS decks)
  list(APPEND expected ${DOCDIR}/examples/${deck})
endforeach()
if(WITH_ZEMBDUMP)
  list(APPEND expected ${BINDIR}/zembdump)
  if(EXISTS ${SOURCE_DIR}/doc/zembdump.1)
    list(APPEND expected ${MANDIR}/man1/zembdump.1)
  endif()
endif()
list(TRANSFORM expected PREPEND ${PREFIX}/)
list(SORT expected)
list(SORT listed)
file(GLOB_RECURSE present LIST_DIRECTORIES false ${PREFIX}/*)
list(SORT present)
# What this project installs must be there; whatever is there, the manifest must list, and
# nothing else (other parts of the build may install more).
join_lines(present_text ${present})
join_lines(listed_text ${listed})
foreach(file IN LISTS expected)
  if(NOT file IN_LIST present)
    message(FATAL_ERROR "not installed: ${file}\nfiles installed:\n${present_text}")
  endif()
endforeach()
if(NOT listed STREQUAL present)
  message(FATAL_ERROR "install manifest:\n${listed_text}\nfiles installed:\n${present_text}")
endif()

# Relative links, so that the tree can be moved (DESTDIR, relocated packages).
foreach(pair IN ITEMS "${BINDIR}/zethm;zemb" "${MANDIR}/man1/zethm.1;zemb.1")
  list(GET pair 0 name)
  list(GET pair 1 target)
  if(NOT IS_SYMLINK ${PREFIX}/${name})
    message(FATAL_ERROR "${name} is not a symbolic link")
  endif()
  file(READ_SYMLINK ${PREFIX}/${name} points_to)
  if(NOT points_to STREQUAL target)
    message(FATAL_ERROR "${name} points to ${points_to}, not ${target}")
  endif()
endforeach()

execute_process(COMMAND ${PREFIX}/${BINDIR}/zemb --version
  RESULT_VARIABLE status OUTPUT_VARIABLE version)
if(NOT status EQUAL 0 OR NOT version MATCHES "^zemb [0-9]+\\.[0-9]+\\.[0-9]+\n$")
  message(FATAL_ERROR "installed zemb --version: status ${status}, printed '${version}'")
endif()

# The banner follows the name the program is started under, also through the installed link.
set(work ${PREFIX}/run)
file(MAKE_DIRECTORY ${work})
file(COPY ${SOURCE_DIR}/examples/thermal.dat DESTINATION ${work})
execute_process(COMMAND ${PREFIX}/${BINDIR}/zethm thermal.dat WORKING_DIRECTORY ${work}
  RESULT_VARIABLE status OUTPUT_VARIABLE console)
string(FIND "${console}" "ZETHM (Make Lumora thermal input file)" banner)
if(NOT status EQUAL 0 OR banner EQUAL -1 OR NOT EXISTS ${work}/thermal.ltt)
  message(FATAL_ERROR "installed zethm on thermal.dat: status ${status}\n${console}")
endif()
if(WITH_ZEMBDUMP)
  execute_process(COMMAND ${PREFIX}/${BINDIR}/zembdump ${work}/thermal.ltt
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE dump_err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "installed zembdump on thermal.ltt: status ${status}\n${dump_err}")
  endif()
endif()
