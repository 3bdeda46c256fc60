# Runs at install time, when the prefix is known: puts the package where the prefix's Python
# looks for it, and the commands beside the other programs. Set by python/CMakeLists.txt:
# ZEMB_PYTHON, ZEMB_PYTHON_SOURCE, ZEMB_PYTHON_BINARY, ZEMB_PYTHON_DIR (empty: from sysconfig)
# and ZEMB_BINDIR.
if(ZEMB_PYTHON_DIR STREQUAL "")
  execute_process(
    COMMAND ${ZEMB_PYTHON} ${ZEMB_PYTHON_SOURCE}/site_dir.py ${CMAKE_INSTALL_PREFIX}
    OUTPUT_VARIABLE ZEMB_PYTHON_DIR
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ZEMB_PYTHON} cannot tell its site directory under ${CMAKE_INSTALL_PREFIX}")
  endif()
endif()
# zemb/records.def, zemb/element_types.txt and zemb/modal_card.txt link to the translator's
# record description and the text forms of its element type table and of its modal card: the
# files themselves go in.
file(INSTALL ${ZEMB_PYTHON_SOURCE}/zemb DESTINATION ${CMAKE_INSTALL_PREFIX}/${ZEMB_PYTHON_DIR}
  PATTERN __pycache__ EXCLUDE PATTERN records.def EXCLUDE PATTERN element_types.txt EXCLUDE
  PATTERN modal_card.txt EXCLUDE)
file(INSTALL ${ZEMB_PYTHON_SOURCE}/../src/model/records.def
  ${ZEMB_PYTHON_SOURCE}/../src/elements/element_types.txt
  ${ZEMB_PYTHON_SOURCE}/../src/loads/modal_card.txt
  DESTINATION ${CMAKE_INSTALL_PREFIX}/${ZEMB_PYTHON_DIR}/zemb)
foreach(command zembdeck zembshow)
  if(command STREQUAL "zembdeck")
    set(ZEMB_MODULE deck)
  else()
    set(ZEMB_MODULE show)
  endif()
  configure_file(${ZEMB_PYTHON_SOURCE}/command.in ${ZEMB_PYTHON_BINARY}/${command} @ONLY)
  file(INSTALL ${ZEMB_PYTHON_BINARY}/${command} DESTINATION ${CMAKE_INSTALL_PREFIX}/${ZEMB_BINDIR}
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
    WORLD_EXECUTE)
endforeach()
